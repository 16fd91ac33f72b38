/*
 * Checks the short text that describe() makes of a finished transfer, by filling the four fields
 * from a table row and comparing the result.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>
#include <vector>

#include "engine/network/TransferOutcome.h"

using engine::TransferOutcome;

namespace {

TEST(TransferOutcomeTest, TheAppsSideOfAnExchangeInAFewWords) {
    struct Case {
        int code;
        long status;
        std::string error;
        double seconds;
        const char* described;
    };
    // The curl code is judged before the status: a body cut short after status 200 still reads as
    // failed. An empty error falls back to curl's own text for the code, as in the last row, and
    // 10.04 seconds are told as 10 s.
    const std::vector<Case> table = {
        {CURLE_OK, 200, "", 0.01, "answered 200"},
        {CURLE_OK, 503, "", 0.01, "answered 503"},
        {CURLE_OK, -1, "", 0.01, "failed (no status line)"},
        {CURLE_COULDNT_CONNECT, -1, "Failed to connect", 0.0, "refused"},
        {CURLE_GOT_NOTHING, -1, "Empty reply from server", 0.0, "refused"},
        {CURLE_OPERATION_TIMEDOUT, -1, "Read timed out: no data for 10000 ms", 10.04, "timed out after 10 s"},
        {CURLE_PARTIAL_FILE, 200, "transfer closed with 10 bytes remaining", 0.2,
         "failed (transfer closed with 10 bytes remaining)"},
        {CURLE_RECV_ERROR, -1, "", 0.2, "failed (Failure when receiving data from the peer)"},
    };
    for (const Case& c : table) {
        TransferOutcome outcome;
        outcome.curlCode = c.code;
        outcome.status = c.status;
        outcome.error = c.error;
        outcome.seconds = c.seconds;
        EXPECT_EQ(outcome.describe(), c.described) << c.code;
    }
}

}  // namespace
