#include <gtest/gtest.h>

#include <thread>

#include "sim/server/RequestLog.h"

TEST(RequestLog, FormatsOneLineARequestWithTheAuthCodeMasked) {
    sim::RequestLog log;
    sim::RecordedRequest request;
    request.method = "POST";
    request.target = "/";
    request.route = "SnZan_record_sn";
    request.signature = sim::RecordedRequest::Signature::Good;
    request.form = {{"con", "SnZan"}, {"act", "record_sn"}, {"auth_code", "0123456789abcdef0123456789abcdef"},
                    {"sn", "17091200"}};
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    const int sequence = log.add(request);
    EXPECT_EQ(sequence, 1);
    EXPECT_EQ(log.format(false), "#1 POST / [SnZan_record_sn] sig=good -> pending | "
                                 "con=SnZan&act=record_sn&auth_code=***&sn=17091200\n");
    log.finish(sequence, 200, "reply");
    const std::string detailed = log.format(true);
    EXPECT_NE(detailed.find("-> 200 reply |"), std::string::npos);
    EXPECT_NE(detailed.find("\n    Content-Type: application/x-www-form-urlencoded\n"), std::string::npos);
    EXPECT_EQ(detailed.find("0123456789abcdef"), std::string::npos);
}

TEST(RequestLog, WaitsForRequestsFromOtherThreadsAndCountsAfterAClear) {
    sim::RequestLog log;
    log.add({});
    log.clear();
    std::thread writer([&] {
        log.add({});
        log.add({});
    });
    EXPECT_TRUE(log.waitForCount(2, std::chrono::seconds(10)));
    writer.join();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.snapshot().back().sequence, 3);  // numbers go on after a clear
    EXPECT_FALSE(log.waitForCount(3, std::chrono::milliseconds(1)));
}
