/*
 * Checks the request log's text form, its masking and its counting across threads. A request is
 * added as pending, gets a sequence number and is completed later through that number. Formatting
 * works on the whole log or on a single request, and hides secret field values in both.
 */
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
    // Only the value of auth_code is replaced; its name, the field order and the serial number
    // stay readable.
    EXPECT_EQ(log.format(false), "#1 POST / [SnZan_record_sn] sig=good -> pending | "
                                 "con=SnZan&act=record_sn&auth_code=***&sn=17091200\n");
    log.finish(sequence, 200, "reply");
    const std::string detailed = log.format(true);
    EXPECT_NE(detailed.find("-> 200 reply |"), std::string::npos);
    EXPECT_NE(detailed.find("\n    Content-Type: application/x-www-form-urlencoded\n"), std::string::npos);
    // Searching for half of the code also catches a value that was masked only in part.
    EXPECT_EQ(detailed.find("0123456789abcdef"), std::string::npos);
}

// The field encoding interleaves the signing suffix, so an encoded value in a dump gives it away.
TEST(RequestLog, MasksTheEncodedPersonalFields) {
    sim::RecordedRequest login;
    login.method = "POST";
    login.target = "/";
    login.form = {{"con", "LoginZan"}, {"login_type", "4"}, {"user_id", "NADBIC!D"}, {"nick_name", "YKWLJMj"}};
    sim::RecordedRequest feedback = login;
    feedback.form = {{"con", "Support"}, {"type", "2"}, {"content", "aKbLcMd"}, {"contact_way", "eKfLgMh"}};
    // These requests were never added to a log, so they keep sequence 0.
    EXPECT_EQ(sim::RequestLog::format(login, false),
              "#0 POST / sig=none -> pending | con=LoginZan&login_type=4&user_id=***&nick_name=***\n");
    EXPECT_EQ(sim::RequestLog::format(feedback, false),
              "#0 POST / sig=none -> pending | con=Support&type=2&content=***&contact_way=***\n");
}

TEST(RequestLog, WaitsForRequestsFromOtherThreadsAndCountsAfterAClear) {
    sim::RequestLog log;
    // Uses up number 1, so the writer's two requests get 2 and 3.
    log.add({});
    log.clear();
    std::thread writer([&] {
        log.add({});
        log.add({});
    });
    // Counts the entries held now: the cleared one does not help, as the failing wait for 3 below
    // shows.
    EXPECT_TRUE(log.waitForCount(2, std::chrono::seconds(10)));
    writer.join();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.snapshot().back().sequence, 3);  // numbers go on after a clear
    EXPECT_FALSE(log.waitForCount(3, std::chrono::milliseconds(1)));
}
