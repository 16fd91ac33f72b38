/*
 * Runs the downloader against local servers and checks the files it leaves, the callbacks it makes
 * and the errors it reports. A test registers a handler, starts the server, attaches a Recorder
 * and creates tasks; stepping the main loop through MainLoopWaiter then lets the callbacks arrive
 * until the expected number of tasks has ended. Where timing matters, a Gate holds the server's
 * handler so the test can look at a transfer that is half done. Files live in a temporary folder
 * made and removed for each test, and data is written to a ".tmp" beside the target before it
 * takes the final name.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/WorkProgress.h"
#include "engine/network/Downloader.h"
#include "support/LoopbackServer.h"
#include "support/MainLoopWaiter.h"
#include "support/RawHttpServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Downloader;
using engine::DownloadTask;
using testsupport::LoopbackServer;
using testsupport::MainLoopWaiter;
using testsupport::RawHttpServer;

namespace {

// Holds server handlers until the test lets them go (or a few seconds pass).
class Gate {
public:
    // Opening is for good: open_ is not set back to false, so a handler that arrives later passes
    // straight through. The duplicate-task test relies on this when it downloads from the same
    // address a second time.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        // Several handlers can be waiting at once, as in the test of the transfer cap, so all of
        // them must be woken.
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers both a spurious wake-up and a gate opened before the wait began.
        // The time limit lets a handler return even when a failed ASSERT ended the test before it
        // opened the gate.
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Reads in binary mode so the bytes compare exactly. A file that cannot be opened gives an empty
// string, so a comparison with non-empty content fails rather than throws.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Makes test data that is the same on every run but varies from byte to byte, so lost or shifted
// data shows up in a comparison. Bits 3 to 10 of the product survive: index 0 gives 0, index 1
// gives 7919 >> 3 = 989, which is 221 as a byte. The sequence repeats after 2048 bytes.
std::string pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7919) >> 3);
    return s;
}

// One progress report: the bytes added since the previous report, the bytes so far, and the full
// size, which is -1 when the server sent no length.
struct Progress {
    int64_t step, total, expected;
};

// Counts what one downloader reports.
struct Recorder {
    std::vector<std::string> successes;
    struct Failure {
        std::string path;
        int code, internal;
        std::string text;
    };
    std::vector<Failure> errors;
    std::vector<Progress> progress;
    // Counts progress that came after a task had ended. It does not tell tasks apart, so it means
    // something only for a recorder that watches a single task.
    int progressAfterEnd = 0;

    // The callbacks keep this recorder's address, so it must stay in place for as long as the
    // downloader may call them.
    void attach(Downloader& d) {
        d.onFileTaskSuccess = [this](const DownloadTask& t) { successes.push_back(t.storagePath); };
        d.onTaskError = [this](const DownloadTask& t, int code, int internal, const std::string& text) {
            errors.push_back({t.storagePath, code, internal, text});
        };
        d.onTaskProgress = [this](const DownloadTask&, int64_t step, int64_t total, int64_t expected) {
            if (ended() > 0) ++progressAfterEnd;
            progress.push_back({step, total, expected});
        };
    }
    // Successes and failures both count as an end, so a wait finishes on an unexpected error too
    // and the test can then say which of the two it got.
    size_t ended() const { return successes.size() + errors.size(); }
    // The count is a running total since attach, not a number of further ends: after wait(3), the
    // next single task is awaited with wait(4).
    bool wait(size_t count = 1) { return MainLoopWaiter::waitUntil([&] { return ended() >= count; }); }
};

class DownloaderTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-dl");
        // A fatal failure in SetUp keeps the test body from running, so no test writes to paths
        // built from an empty folder name.
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    fs::path dir_;
};

// Short limits for the tests that provoke time-outs or refused connections, so that they do not
// sit through the downloader's own defaults.
Downloader::Hints quickHints() {
    Downloader::Hints hints;
    hints.connectTimeout = 2;
    hints.readTimeout = 1;
    return hints;
}

}  // namespace

// The plain case from request to finished file. The callbacks are compared with the storage path
// exactly as it was passed in, and the ".tmp" must be gone by the time success has been reported.
TEST_F(DownloaderTest, SavesTheFileAndReportsSuccessOnce) {
    LoopbackServer server;
    const std::string body = pattern(100000);
    std::string method = "none";
    server.http().Get("/pic.png", [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        res.set_content(body, "image/png");
    });
    server.start();
    Downloader downloader;
    Recorder rec;
    rec.attach(downloader);
    auto task = downloader.createDownloadFileTask(server.url("/pic.png"), path("pic.png").string(), "pic");
    EXPECT_EQ(task->identifier, "pic");
    EXPECT_EQ(task->requestURL, server.url("/pic.png"));
    ASSERT_TRUE(rec.wait());
    // Steps the loop a little longer after the first end, so that a second success or late
    // progress would have the chance to show up in the checks below.
    MainLoopWaiter::runFor(std::chrono::milliseconds(30));
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(rec.successes[0], path("pic.png").string());
    EXPECT_EQ(method, "GET");
    // Compared inside EXPECT_TRUE on purpose: EXPECT_EQ would print both 100000-byte strings on a
    // mismatch.
    EXPECT_TRUE(readFile(path("pic.png")) == body);
    EXPECT_FALSE(fs::exists(path("pic.png.tmp")));
    EXPECT_EQ(rec.progressAfterEnd, 0);
}

// Passing form data as the fourth argument turns the download into a POST. The body must arrive
// byte for byte, and the form content type is there although the test sets no header.
TEST_F(DownloaderTest, PostDataIsSentAsAForm) {
    LoopbackServer server;
    std::string body, type;
    server.http().Post("/api", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        res.set_content("PK-zip-bytes", "application/zip");
    });
    server.start();
    const std::string form = "con=CourseDownload&act=downloads&time=5&auth_code=x&customer_id=1&user_id=1&id=7&date=5";
    Downloader downloader;
    Recorder rec;
    rec.attach(downloader);
    // The identifier "1.zip" differs from the file name "7.zip" to show that the storage path
    // alone decides where the data goes.
    downloader.createDownloadFileTask(server.url("/api"), path("7.zip").string(), "1.zip", form);
    ASSERT_TRUE(rec.wait());
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_EQ(body, form);
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    EXPECT_EQ(readFile(path("7.zip")), "PK-zip-bytes");
}

// Freezes a download of 200000 bytes at its midpoint to look at the disk. A reader of the target
// path must see either the old file or the whole new one, and never a part.
TEST_F(DownloaderTest, WritesIntoTmpAndRenamesOnlyWhenComplete) {
    LoopbackServer server;
    const std::string body = pattern(200000);
    const size_t half = body.size() / 2;
    Gate gate;
    server.http().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The provider is called again with the offset reached so
                                     // far. The first call sends bytes 0 to 99999 and returns; the
                                     // next one starts at 100000 and stays at the gate until the
                                     // test has looked at the files.
                                     if (offset == 0) return sink.write(body.data(), half);
                                     gate.wait();
                                     return sink.write(body.data() + offset, body.size() - offset);
                                 });
    });
    server.start();
    writeFile(path("course.zip"), "old and whole");
    Downloader downloader;
    Recorder rec;
    rec.attach(downloader);
    downloader.createDownloadFileTask(server.url("/big"), path("course.zip").string());
    // Waits for the total to reach exactly half, not just for some progress, because the first
    // half may arrive in more than one report.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] {
        return !rec.progress.empty() && rec.progress.back().total == static_cast<int64_t>(half);
    }));
    // Half has arrived: it sits in the ".tmp"; the old file is untouched.
    EXPECT_TRUE(fs::exists(path("course.zip.tmp")));
    EXPECT_EQ(readFile(path("course.zip")), "old and whole");
    EXPECT_TRUE(rec.successes.empty());
    gate.open();
    ASSERT_TRUE(rec.wait());
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_TRUE(readFile(path("course.zip")) == body);
    EXPECT_FALSE(fs::exists(path("course.zip.tmp")));
}

// Checks the arithmetic of the reports for a large body of known length and for a chunked one,
// whose length the client cannot know in advance. How many reports arrive is left open, as that
// depends on timing.
TEST_F(DownloaderTest, ProgressIsCoalescedAndAddsUpToTheFile) {
    LoopbackServer server;
    const std::string body = pattern(16 * 1024 * 1024);
    server.http().Get("/fw.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    server.http().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            // Three chunks of 100000 bytes go out at offsets 0, 100000 and 200000. The call at
            // 300000 ends the stream.
            if (offset >= 300000) {
                sink.done();
                return true;
            }
            return sink.write(body.data() + offset, 100000);
        });
    });
    server.start();
    struct Case {
        const char* path;
        int64_t size;
        int64_t expected;
    };
    for (const Case& c : {Case{"/fw.bin", static_cast<int64_t>(body.size()), static_cast<int64_t>(body.size())},
                          Case{"/chunked", 300000, -1}}) {
        SCOPED_TRACE(c.path);
        Downloader downloader;
        Recorder rec;
        rec.attach(downloader);
        // Adding 1 to the path skips its leading slash, so "/fw.bin" is stored as "outfw.bin" and
        // the two cases do not share a target.
        const fs::path target = path(std::string("out") + (c.path + 1));
        downloader.createDownloadFileTask(server.url(c.path), target.string());
        ASSERT_TRUE(rec.wait());
        ASSERT_EQ(rec.successes.size(), 1u);
        EXPECT_EQ(static_cast<int64_t>(fs::file_size(target)), c.size);
        ASSERT_FALSE(rec.progress.empty());
        int64_t sum = 0, last = 0;
        // Each total must be the previous total plus its own step, so no bytes are skipped or told
        // twice between reports. If 100000 were followed by a step of 200000, the total would have
        // to be 300000.
        for (const auto& p : rec.progress) {
            EXPECT_GT(p.step, 0);
            EXPECT_EQ(p.total, last + p.step);
            EXPECT_EQ(p.expected, c.expected);
            sum += p.step;
            last = p.total;
        }
        EXPECT_EQ(sum, c.size);
        EXPECT_EQ(rec.progress.back().total, c.size);
        EXPECT_EQ(rec.progressAfterEnd, 0);
    }
    EXPECT_TRUE(readFile(path("outfw.bin")) == body);
}

// An error page must not end up in place of a good file. Both replies carry a body, which makes
// sure that the body is dropped and not saved or counted as progress.
TEST_F(DownloaderTest, ErrorStatusKeepsTheOldFileAndLeavesNoTmp) {
    LoopbackServer server;
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html>not found</html>", "text/html");
    });
    server.http().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{\"error\":1}", "application/json");
    });
    server.start();
    struct Case {
        const char* path;
        int status;
    };
    for (const Case& c : {Case{"/missing", 404}, Case{"/broken", 500}}) {
        SCOPED_TRACE(c.path);
        // Written again for each case, so the second one does not depend on what the first left
        // behind.
        writeFile(path("icon.png"), "old icon");
        Downloader downloader;
        Recorder rec;
        rec.attach(downloader);
        downloader.createDownloadFileTask(server.url(c.path), path("icon.png").string());
        ASSERT_TRUE(rec.wait());
        MainLoopWaiter::runFor(std::chrono::milliseconds(20));
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_TRUE(rec.successes.empty());
        EXPECT_EQ(rec.errors[0].code, Downloader::kErrorHttpStatus);
        // The code names the kind of failure and the internal value gives the detail: the HTTP
        // status here, the curl code for network errors and errno for file errors.
        EXPECT_EQ(rec.errors[0].internal, c.status);
        EXPECT_TRUE(rec.progress.empty());
        EXPECT_EQ(readFile(path("icon.png")), "old icon");
        EXPECT_FALSE(fs::exists(path("icon.png.tmp")));
    }
}

// Covers failures below HTTP: nobody listening, a server that never answers, one that stops midway
// and one that hangs up early. In each case neither the target nor the ".tmp" may remain.
TEST_F(DownloaderTest, TransportFailuresReportTheCurlCode) {
    RawHttpServer stalled("", true);
    // The header promises 5000 bytes but 14 follow before the connection closes, which curl
    // reports as a partial file. With true as the second argument, as in the server below, the
    // connection stays open and the read time-out ends the transfer instead.
    RawHttpServer cut("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nonly this much", false);
    RawHttpServer stalledMidway("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nsome", true);
    struct Case {
        std::string url;
        int curlCode;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x", CURLE_COULDNT_CONNECT},
        {stalled.url("/x"), CURLE_OPERATION_TIMEDOUT},
        {stalledMidway.url("/x"), CURLE_OPERATION_TIMEDOUT},
        {cut.url("/x"), CURLE_PARTIAL_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Downloader downloader(quickHints());
        Recorder rec;
        rec.attach(downloader);
        downloader.createDownloadFileTask(c.url, path("f.bin").string());
        ASSERT_TRUE(rec.wait());
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_TRUE(rec.successes.empty());
        EXPECT_EQ(rec.errors[0].code, Downloader::kErrorNetwork);
        EXPECT_EQ(rec.errors[0].internal, c.curlCode) << rec.errors[0].text;
        EXPECT_FALSE(rec.errors[0].text.empty());
        EXPECT_FALSE(fs::exists(path("f.bin")));
        EXPECT_FALSE(fs::exists(path("f.bin.tmp")));
    }
}

// The two targets fail at different stages. With the missing folder the ".tmp" itself cannot be
// created, giving ENOENT; with a directory in the target's place the data is written first and the
// rename then gives EISDIR. The ".tmp" must be gone either way.
TEST_F(DownloaderTest, UnwritableStoragePathIsAFileError) {
    LoopbackServer server;
    server.http().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("data", "text/plain"); });
    server.start();
    fs::create_directory(path("taken"));  // a folder where the file should go: the rename fails
    struct Case {
        fs::path target;
        int err;
    };
    const Case cases[] = {{path("no/such/folder/x.png"), ENOENT}, {path("taken"), EISDIR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        Downloader downloader;
        Recorder rec;
        rec.attach(downloader);
        downloader.createDownloadFileTask(server.url("/x"), c.target.string());
        ASSERT_TRUE(rec.wait());
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].code, Downloader::kErrorFile);
        EXPECT_EQ(rec.errors[0].internal, c.err) << rec.errors[0].text;
        EXPECT_FALSE(fs::exists(c.target.string() + ".tmp"));
    }
    EXPECT_TRUE(fs::is_directory(path("taken")));
}

// The gate keeps the first task running while three bad ones are added: the same file again, an
// empty address and an empty storage path. Their errors are expected in the order of creation, and
// the first task must still complete as if they had not been there.
TEST_F(DownloaderTest, InvalidAndDuplicateTasksFailWithoutTouchingTheRunningOne) {
    LoopbackServer server;
    Gate gate;
    server.http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        gate.wait();
        res.set_content("first", "text/plain");
    });
    server.start();
    Downloader downloader;
    Recorder rec;
    rec.attach(downloader);
    downloader.createDownloadFileTask(server.url("/slow"), path("a.png").string());
    // Same target, spelled differently.
    downloader.createDownloadFileTask(server.url("/slow"), (dir_ / "." / "a.png").string());
    downloader.createDownloadFileTask("", path("b.png").string());
    downloader.createDownloadFileTask(server.url("/slow"), "");
    ASSERT_TRUE(rec.wait(3));
    ASSERT_EQ(rec.errors.size(), 3u);
    EXPECT_EQ(rec.errors[0].code, Downloader::kErrorDuplicateTask);
    EXPECT_EQ(rec.errors[1].code, Downloader::kErrorInvalidTask);
    EXPECT_EQ(rec.errors[2].code, Downloader::kErrorInvalidTask);
    gate.open();
    // Three errors plus the one success make four ends.
    ASSERT_TRUE(rec.wait(4));
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_EQ(readFile(path("a.png")), "first");
    // Once finished, the path is free again.
    downloader.createDownloadFileTask(server.url("/slow"), path("a.png").string());
    ASSERT_TRUE(rec.wait(5));
    EXPECT_EQ(rec.successes.size(), 2u);
}

// Five downloads are spread over two downloaders with a cap of two. The server counts how many
// requests it is holding, which shows the real number of transfers and not what the client
// believes.
TEST_F(DownloaderTest, ConcurrentTransfersAreCappedAndTheRestQueued) {
    LoopbackServer server;
    Gate gate;
    std::mutex mutex;
    int inFlight = 0, most = 0;
    server.http().Get(R"(/icon/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The count is raised first and then compared, so most holds the highest number of
            // handlers that were ever inside at once.
            most = std::max(most, ++inFlight);
        }
        // The wait happens outside the lock. Holding the mutex here would keep the second handler
        // from being counted and would block running() in the test's thread.
        gate.wait();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Counted down before the reply is sent, so a queued transfer that starts when this
            // one ends cannot be counted together with it and push the peak to 3 by mistake.
            --inFlight;
        }
        res.set_content("icon " + req.matches[1].str(), "image/png");
    });
    server.start();
    Downloader::setMaxConcurrentTransfers(2);
    EXPECT_EQ(Downloader::getMaxConcurrentTransfers(), 2u);
    // Two downloaders: the cap is shared.
    Downloader one, two;
    Recorder recOne, recTwo;
    recOne.attach(one);
    recTwo.attach(two);
    for (int i = 0; i < 5; ++i) {
        // Even numbers go to the first downloader and odd ones to the second, three and two tasks,
        // so a cap kept per downloader would let four requests in.
        Downloader& d = i % 2 ? two : one;
        d.createDownloadFileTask(server.url("/icon/" + std::to_string(i)), path(std::to_string(i) + ".png").string());
    }
    auto running = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return inFlight;
    };
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return running() == 2; }));
    // Two requests being held is not enough proof, as a third might still be on its way. This
    // gives it time to arrive before the count is checked again.
    MainLoopWaiter::runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(running(), 2);
    gate.open();
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return recOne.ended() + recTwo.ended() == 5; }));
    EXPECT_EQ(recOne.successes.size() + recTwo.successes.size(), 5u);
    // The peak also covers the time after the gate opened, when the three queued downloads took
    // the places of the finished ones.
    EXPECT_EQ(most, 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(readFile(path(std::to_string(i) + ".png")), "icon " + std::to_string(i));
}

// Destroying the downloader in mid-transfer must remove the partial file and report neither
// success nor failure for either task.
TEST_F(DownloaderTest, DestroyedDownloaderStopsItsTasksAndCallsNothing) {
    LoopbackServer server;
    const std::string body = pattern(100000);
    Gate gate;
    server.http().Get("/pkg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "application/zip", [&](size_t offset, size_t, httplib::DataSink& sink) {
            // The first 1000 bytes bring about the progress report the test waits for. The second
            // call then holds the connection open, and returning false ends the reply without the
            // rest.
            if (offset == 0) return sink.write(body.data(), 1000);
            gate.wait();
            return false;
        });
    });
    server.start();
    Recorder rec;
    auto downloader = std::make_unique<Downloader>();
    rec.attach(*downloader);
    downloader->createDownloadFileTask(server.url("/pkg"), path("pkg.zip").string());
    downloader->createDownloadFileTask(server.url("/pkg"), path("second.zip").string());
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return !rec.progress.empty(); }));
    downloader.reset();
    // The gate is still closed here, so the server has not ended the transfer: the ".tmp" can
    // disappear only because the client gave up by itself. The clean-up may come after reset() has
    // returned, hence the wait.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return !fs::exists(path("pkg.zip.tmp")); }));
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    gate.open();
    EXPECT_EQ(rec.ended(), 0u);
    EXPECT_FALSE(fs::exists(path("pkg.zip")));
    EXPECT_FALSE(fs::exists(path("second.zip")));
}

// The callback destroys the object that is calling it. Its remaining lines still use the captures
// and the task, so the downloader has to keep both alive until the callback returns.
TEST_F(DownloaderTest, CallbackMayDestroyItsOwnDownloader) {
    LoopbackServer server;
    server.http().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();
    auto downloader = std::make_unique<Downloader>();
    int calls = 0;
    downloader->onFileTaskSuccess = [&](const DownloadTask& task) {
        downloader.reset();
        ++calls;
        EXPECT_EQ(task.requestURL, server.url("/x"));  // the task is still readable here
    };
    downloader->createDownloadFileTask(server.url("/x"), path("x").string());
    // A second task is pending or finished when the first callback runs, which tests that its
    // report is dropped along with the downloader.
    downloader->createDownloadFileTask(server.url("/x"), path("y").string());
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return calls > 0; }));
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 1);  // whichever finished second belonged to a downloader already gone
}

// An HTTP redirect is followed to its end, while one that points to a local file is refused.
// Otherwise a server could make the client copy files from its own disk.
TEST_F(DownloaderTest, RedirectsFollowOnlyToHttp) {
    LoopbackServer server;
    server.http().Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.url("/real"));
    });
    server.http().Get("/real", [](const httplib::Request&, httplib::Response& res) { res.set_content("real", "text/plain"); });
    server.http().Get("/local", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    server.start();
    Downloader downloader;
    Recorder rec;
    rec.attach(downloader);
    downloader.createDownloadFileTask(server.url("/moved"), path("a").string());
    downloader.createDownloadFileTask(server.url("/local"), path("b").string());
    ASSERT_TRUE(rec.wait(2));
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_EQ(readFile(path("a")), "real");
    ASSERT_EQ(rec.errors.size(), 1u);
    // The two tasks may end in either order, so the failed one is recognised by its path.
    EXPECT_EQ(rec.errors[0].path, path("b").string());
    EXPECT_FALSE(fs::exists(path("b")));
}

// Describes a downloader that nobody else owns. Its callbacks hold shared pointers to it, a
// deliberate cycle that keeps it alive during the transfer and must be broken when the task ends.
TEST_F(DownloaderTest, FireAndForgetDownloaderOwnedByItsCallbacksIsFreedAfterwards) {
    LoopbackServer server;
    server.http().Get("/a.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "image/png"); });
    server.start();
    bool done = false;
    std::weak_ptr<Downloader> watch;
    {
        // The pattern for a one-off download: the callbacks hold the downloader and let it go at the end.
        auto downloader = std::make_shared<Downloader>();
        watch = downloader;
        // Each callback gets its own copy of finish and so its own reference to the downloader.
        // Both have to be cleared on either outcome; if one were left in place, the cycle would
        // remain and the downloader would not be freed.
        auto finish = [downloader, &done] {
            done = true;
            downloader->onFileTaskSuccess = nullptr;
            downloader->onTaskError = nullptr;
        };
        downloader->onFileTaskSuccess = [finish](const DownloadTask&) { finish(); };
        downloader->onTaskError = [finish](const DownloadTask&, int, int, const std::string&) { finish(); };
        downloader->createDownloadFileTask(server.url("/a.png"), path("a.png").string());
    }
    // The local pointers are gone after the block, so the callbacks are what keeps it alive now.
    EXPECT_FALSE(watch.expired());
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return done; }));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(readFile(path("a.png")), "a");
}

// Watches downloads through the WorkProgress observer instead of the downloader's callbacks.
// Whatever the outcome, a task must give one begin and one end, even if it is rejected before any
// connection is made.
TEST_F(DownloaderTest, AHostHearsEachDownloadBeginAdvanceAndEndInItsOwnWords) {
    LoopbackServer server;
    const std::string body = pattern(200000);
    server.http().Get("/pack.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();
    using Phase = engine::WorkProgress::Phase;
    struct Told {
        std::vector<std::string> lines;
        int64_t done = 0;
    } told;
    engine::WorkProgress::getInstance()->setObserver([&](const engine::WorkProgress::Report& r) {
        if (r.phase == Phase::Begin) told.lines.push_back("begin " + r.label + " " + r.unit);
        // Advance reports are not listed, since their number depends on timing. Only the latest
        // figure is kept, which must be the full 200000 for the good download and stays 0 for the
        // failed ones.
        if (r.phase == Phase::Advance) told.done = r.done;
        if (r.phase == Phase::End) told.lines.push_back(r.ok ? "done" : "failed: " + r.outcome);
    });
    struct Case {
        std::string url;
        std::vector<std::string> lines;
        int64_t done;  // the last figure told
    };
    const std::vector<Case> table = {
        {server.url("/pack.zip"), {"begin download 1.zip bytes", "done"}, 200000},
        {server.url("/missing"), {"begin download 1.zip bytes", "failed: status 404"}, 0},
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x",
         {"begin download 1.zip bytes", "failed: refused"}, 0},
        {"", {"begin download 1.zip bytes", "failed: empty address or storage path"}, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.url);
        // Clears what the previous case left; the observer refers to this same object and so needs
        // no new registration.
        told = Told();
        Downloader downloader(quickHints());
        Recorder rec;
        rec.attach(downloader);
        // No identifier is given, so the "1.zip" in the expected lines comes from the storage
        // path.
        downloader.createDownloadFileTask(c.url, path("1.zip").string());
        ASSERT_TRUE(rec.wait());
        EXPECT_EQ(told.lines, c.lines);
        EXPECT_EQ(told.done, c.done);
    }
    // The observer refers to told, a local variable, so it is removed from the shared instance
    // before the test returns.
    engine::WorkProgress::getInstance()->setObserver(nullptr);
}
