/*
 * Exercises the hub's records: modules built from Bluetooth replies, their colours, ids and
 * versions, firmware offers, notices, and file downloads. Replies are made as raw byte frames and
 * passed to the hub, whose getters then show what was stored. Downloads run against a local server
 * and report through callbacks, so those tests pump the main loop until the result arrives. A
 * refused name or address reports at once, without a request. The hub is a single shared instance,
 * and the tests count on finding it empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ble/BleReplyMessageData.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "net/RequestClock.h"
#include "support/BleRig.h"
#include "support/LoopbackServer.h"
#include "support/MainLoopWaiter.h"

using testsupport::BleRig;
using testsupport::LoopbackServer;
using testsupport::MainLoopWaiter;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

CommonManager* hub() { return CommonManager::getInstance(); }

BleReplyMessageData wrap(const Bytes& frame) {
    BleReplyMessageData reply;
    reply.createMessageData(frame.data(), static_cast<int>(frame.size()));
    return reply;
}

// A module-query reply carrying these identity bytes (10 to 16).
BleReplyMessageData moduleReply(const Bytes& identity) {
    // Byte 2 is 0x11, that is 17: these ten bytes plus seven of identity. Pass seven bytes, or the
    // frame disagrees with that value.
    Bytes frame{0x50, 0x02, 0x11, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x02};
    frame.insert(frame.end(), identity.begin(), identity.end());
    return wrap(frame);
}

// A colour reply from module `id`.
BleReplyMessageData colourReply(int id, int colour, int colour2) {
    // The id sits at byte 5 and the two colours at bytes 10 and 11. Values above 255 would be cut
    // to their low byte by the casts.
    return wrap({0x50, 0x02, 0x0C, 0x00, 0x00, static_cast<unsigned char>(id), 0x01, 0x01, 0x02, 0x06,
                 static_cast<unsigned char>(colour), static_cast<unsigned char>(colour2)});
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rig is a member, so each test gets its own and its writable folder holds the files that
// downloads create.
class CommonManagerRecordsTest : public ::testing::Test {
protected:
    fs::path writable(const std::string& name) const { return rig.folder() / "writable" / name; }
    BleRig rig;
};

TEST_F(CommonManagerRecordsTest, AddDeviceNumbersNewModulesAndRefusesListedSerials) {
    // The serial is the identity bytes written in decimal, the first six padded to two digits: 17,
    // 09, 12, 00, 03, 04 and then 5 give "1709120003045". The type is its first five digits,
    // 17091.
    EXPECT_TRUE(hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5})));
    // The same serial is refused, so the next new module gets id 2 and not 3.
    EXPECT_FALSE(hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5})));
    EXPECT_TRUE(hub()->addDevice(moduleReply({18, 1, 20, 0, 0, 0, 1})));
    EXPECT_EQ(hub()->getId(), 2);

    const DeviceInfo first = hub()->getDeviceInfo(1);
    EXPECT_EQ(first.sn, "1709120003045");
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.type, 17091);
    EXPECT_EQ(first.colorId, 0);
    EXPECT_EQ(first.colorId2, 0);
    EXPECT_EQ(first.version, VersionCode());
    const DeviceInfo second = hub()->getDeviceInfo(2);
    EXPECT_EQ(second.sn, "1801200000001");
    EXPECT_EQ(second.type, 18012);
    EXPECT_TRUE(hub()->isAlive("1709120003045"));
    // This is the listed serial without its last digit. The match must be on the whole text, not
    // on a prefix.
    EXPECT_FALSE(hub()->isAlive("170912000304"));

    ASSERT_EQ(hub()->getDeviceByType(17091).size(), 1u);
    EXPECT_EQ(hub()->getDeviceByType(17091)[0].id, 1);
    EXPECT_TRUE(hub()->getDeviceByType(1).empty());

    // An unknown id gives a blank record with -1 in id and type, so callers can test the id
    // instead of handling an error.
    const DeviceInfo none = hub()->getDeviceInfo(9);
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.type, -1);
    EXPECT_EQ(none.sn, "");

    hub()->clearDevice();
    EXPECT_EQ(hub()->getId(), 0);
}

TEST_F(CommonManagerRecordsTest, AddDeviceRefusesAReplyTooShortForItsSerial) {
    // Thirteen bytes in all, so only three of the seven identity bytes are there. Reading on to
    // byte 16 would pass the end of the frame.
    const Bytes cut{0x50, 0x02, 0x0D, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x02, 0x11, 0x09, 0x0C};
    EXPECT_FALSE(hub()->addDevice(wrap(cut)));
    EXPECT_FALSE(hub()->addDevice(BleReplyMessageData()));
    EXPECT_EQ(hub()->getId(), 0);
}

TEST_F(CommonManagerRecordsTest, ChangeColorUpdatesTheListedModuleAndTellsTheEditor) {
    std::vector<int> told;
    hub()->setMotorColorHandler([&](int colour) { told.push_back(colour); });
    hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5}));
    hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 6}));

    // Ids are handed out from 1 in the order of adding, so 2 is the second module. Both colours
    // are stored, but the handler hears only the first.
    hub()->changeColor(colourReply(2, 5, 3));
    EXPECT_EQ(hub()->getDeviceInfo(2).colorId, 5);
    EXPECT_EQ(hub()->getDeviceInfo(2).colorId2, 3);
    EXPECT_EQ(hub()->getDeviceInfo(1).colorId, 0);
    EXPECT_EQ(told, (std::vector<int>{5}));

    // Neither reply may store or announce anything: no module has id 7, and the cut frame names
    // the listed module 1 but ends at byte 10, before the second colour.
    hub()->changeColor(colourReply(7, 9, 9));
    const Bytes cut{0x50, 0x02, 0x0B, 0x00, 0x00, 0x01, 0x01, 0x01, 0x02, 0x06, 0x04};
    hub()->changeColor(wrap(cut));
    EXPECT_EQ(told, (std::vector<int>{5}));
    EXPECT_EQ(hub()->getDeviceInfo(1).colorId, 0);
}

TEST_F(CommonManagerRecordsTest, ModulesAddedByColourTakeTheirIdFromALaterReply) {
    std::vector<int> told;
    hub()->setMotorColorHandler([&](int colour) { told.push_back(colour); });
    // With an empty list there is no last module, so the reply must be ignored and not write to
    // one.
    hub()->changeId(colourReply(4, 0, 0));
    EXPECT_EQ(hub()->getId(), 0) << "no module to number";

    hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5}));
    // This overload takes a colour alone. The module stays without serial, type or id until a
    // reply supplies the id.
    hub()->addDevice(6);
    const DeviceInfo added = hub()->getDeviceList().back();
    EXPECT_EQ(added.sn, "");
    EXPECT_EQ(added.id, -1);
    EXPECT_EQ(added.type, -1);
    EXPECT_EQ(added.colorId, 6);

    hub()->changeId(wrap({0x50, 0x02, 0x06, 0x00, 0x00}));
    EXPECT_EQ(hub()->getDeviceList().back().id, -1) << "a reply without byte 5";
    // The id comes from byte 5 of the reply and goes to the module at the end of the list, so the
    // order of adding decides who receives it.
    hub()->changeId(colourReply(7, 0, 0));
    EXPECT_EQ(hub()->getDeviceList().back().id, 7);
    EXPECT_EQ(hub()->getDeviceInfo(1).sn, "1709120003045") << "only the last module changes";

    hub()->changeColor(colourReply(7, 5, 3));
    // Setting a colour directly also clears the second one, which the reply before had set to 3.
    // Id 8 is not listed and changes nothing.
    hub()->changeColor(7, 9);
    hub()->changeColor(8, 2);
    EXPECT_EQ(hub()->getDeviceInfo(7).colorId, 9);
    EXPECT_EQ(hub()->getDeviceInfo(7).colorId2, 0);
    EXPECT_EQ(told, (std::vector<int>{5})) << "only a reply tells the editor";

    EXPECT_EQ(hub()->getDeviceInfo(int64_t{7}).colorId, 9);
    // An id beyond 32 bits is no module, not the one its low half names.
    EXPECT_EQ(hub()->getDeviceInfo(int64_t{7} + (int64_t{1} << 32)).id, -1);
    EXPECT_EQ(hub()->getDeviceInfo(int64_t{7} + (int64_t{1} << 32)).type, -1);
}

TEST_F(CommonManagerRecordsTest, VersionsOfModulesAndController) {
    hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5}));
    hub()->setVersion(1, {1, 0, 2, 0});
    // Ids 5 and -1 belong to no listed module, so these versions are dropped and the reads below
    // give the blank version.
    hub()->setVersion(5, {9, 9, 9, 9});
    hub()->setVersion(-1, {9, 9, 9, 9});
    hub()->setSysVersion({0, 2, 0, 0});
    EXPECT_EQ(hub()->getVersionCode(FIRMWARE_MODULE, 1), (VersionCode{1, 0, 2, 0}));
    EXPECT_EQ(hub()->getVersionCode(FIRMWARE_MODULE, 5), VersionCode());
    EXPECT_EQ(hub()->getVersionCode(FIRMWARE_MODULE, -1), VersionCode());
    // The controller has one version of its own, so the id plays no part in reading it.
    EXPECT_EQ(hub()->getVersionCode(FIRMWARE_CONTROLLER, -1), (VersionCode{0, 2, 0, 0}));
    // Offers further down use 1 for modules and 3 for the controller. A value of 2 is neither, and
    // yields the blank version even though module 1 is listed.
    EXPECT_EQ(hub()->getVersionCode(static_cast<FirmwareModule>(2), 1), VersionCode());
}

TEST_F(CommonManagerRecordsTest, VersionTextAndSplit) {
    struct Case {
        const char* text;
        VersionCode code;
    };
    const Case cases[] = {
        {"2.1", {0, 2, 1, 0}},       {"1.2.3.4", {0, 1, 2, 3}}, {"", {0, 0, 0, 0}},
        {"1.0.0", {0, 1, 0, 0}},     {"v1.2x.-3", {0, 0, 2, -3}}, {"+7..9", {0, 7, 0, 9}},
        {"99999999999.1", {0, 2147483647, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonManager::getVersionCodeByStr(c.text), c.code) << c.text;

    // Pieces are appended to what the vector already holds, so a caller that reuses one must clear
    // it. Empty pieces are kept, including the one after a closing separator, which keeps version
    // positions in line.
    std::vector<std::string> pieces{"kept"};
    CommonManager::split("a..b.", ".", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "", "b", ""}));
    pieces.clear();
    CommonManager::split("a--b", "--", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
    pieces.clear();
    // An empty separator matches everywhere and could loop forever, so the text comes back as a
    // single piece.
    CommonManager::split("abc", "", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"abc"}));
}

TEST_F(CommonManagerRecordsTest, FirmwareOffersAndUpdateCheck) {
    // Without an offer there is nothing to compare, so the answer is no update, and the lookup
    // gives a blank record with 0 as its module.
    EXPECT_FALSE(hub()->checkFirmwareUpdate(FIRMWARE_CONTROLLER));
    EXPECT_EQ(hub()->getFirmwareByType(FIRMWARE_MODULE).firmware_module, 0);

    hub()->addFirmware({{"firmware_module", engine::Value(1)},
                        {"module_name", engine::Value("motor")},
                        {"firm_version", engine::Value("1.0.0")},
                        {"file_name", engine::Value("motor.bin")},
                        {"down_address", engine::Value("http://x/motor.bin")},
                        {"content", engine::Value("notes")},
                        {"updata_content", engine::Value("the server's key, which the reader renames")}});
    hub()->addFirmware({{"firmware_module", engine::Value(3)}, {"firm_version", engine::Value("0.2.0")}});
    // A second offer for the same module. The first one wins, or the check against 1.0.0 below
    // would find a difference.
    hub()->addFirmware({{"firmware_module", engine::Value(1)}, {"firm_version", engine::Value("9.9.9")}});

    const FirmInfo motor = hub()->getFirmwareByType(FIRMWARE_MODULE);
    EXPECT_EQ(motor.module_name, "motor");
    // This key was absent from the offer, and an absent key reads as an empty text.
    EXPECT_EQ(motor.module_en_name, "");
    EXPECT_EQ(motor.content, "notes");
    EXPECT_EQ(motor.file_name, "motor.bin");

    // No module listed: installed 0.0.0.0 against 1.0.0.
    EXPECT_TRUE(hub()->checkFirmwareUpdate(FIRMWARE_MODULE));
    hub()->addDevice(moduleReply({17, 9, 12, 0, 3, 4, 5}));
    // The offered "1.0.0" becomes 0, 1, 0, 0, which equals this version, so there is no update.
    // With 0, 1, 0, 1 there is one, although that is the higher version: any difference counts.
    hub()->setVersion(1, {0, 1, 0, 0});
    EXPECT_FALSE(hub()->checkFirmwareUpdate(FIRMWARE_MODULE));
    hub()->setVersion(1, {0, 1, 0, 1});
    EXPECT_TRUE(hub()->checkFirmwareUpdate(FIRMWARE_MODULE));

    hub()->setSysVersion({0, 0, 2, 0});
    EXPECT_FALSE(hub()->checkFirmwareUpdate(FIRMWARE_CONTROLLER));
    // The controller follows the same rule: "0.2.0" becomes 0, 0, 2, 0, and this higher installed
    // version still reports an update.
    hub()->setSysVersion({0, 0, 3, 0});
    EXPECT_TRUE(hub()->checkFirmwareUpdate(FIRMWARE_CONTROLLER));

    hub()->clearFirmware();
    EXPECT_TRUE(hub()->getFirmInfoList().empty());
    EXPECT_FALSE(hub()->checkFirmwareUpdate(FIRMWARE_CONTROLLER));
}

TEST_F(CommonManagerRecordsTest, NoticesReady) {
    // One ready notice out of two is enough for the whole list to count as ready. Indexes start at
    // 0, so 5 is outside and must be ignored.
    hub()->setNoticeList({NoticeInfo(), NoticeInfo()});
    EXPECT_FALSE(hub()->getNoticeIsReady());
    hub()->setNoticeReady(5, true);
    EXPECT_FALSE(hub()->getNoticeIsReady());
    hub()->setNoticeReady(1, true);
    EXPECT_TRUE(hub()->getNoticeIsReady());
    EXPECT_TRUE(hub()->getNoticeList()[1].isReady);
}

TEST_F(CommonManagerRecordsTest, FirmwareNamesAndAddressesFromTheServerAreChecked) {
    std::vector<bool> results;
    // The name becomes part of a path in the writable folder, so separators of either kind, the
    // dot names and an empty name are refused. No loop is pumped here, so all six callbacks must
    // have run inside the calls.
    for (const char* name : {"../escape.bin", "sub/fw.bin", "sub\\fw.bin", "..", ".", ""}) {
        FirmInfo info;
        info.file_name = name;
        info.down_address = "http://127.0.0.1:1/fw.bin";
        hub()->downFirmware(info, [&](bool ok) { results.push_back(ok); });
    }
    EXPECT_EQ(results, std::vector<bool>(6, false));
    // Only a web address with something after its scheme is fetched; the refusal comes at once.
    results.clear();
    // A stored image is put in place to show that a bad address is refused before the old file is
    // deleted.
    std::ofstream(writable("fw.bin")) << "kept";
    for (const char* address : {"", "fw/main.bin", "file:///etc/passwd", "ftp://h/fw.bin", "http://", "https:/h"}) {
        FirmInfo info;
        info.file_name = "fw.bin";
        info.down_address = address;
        hub()->downFirmware(info, [&](bool ok) { results.push_back(ok); });
    }
    EXPECT_EQ(results, std::vector<bool>(6, false));
    EXPECT_EQ(readFile(writable("fw.bin")), "kept");
    FirmInfo info;
    info.file_name = "../x";
    // A refusal must also work when there is no callback to tell.
    hub()->downFirmware(info, nullptr);
}

TEST_F(CommonManagerRecordsTest, DownFirmwareStoresTheImageAndRefusesAnEmptyOne) {
    LoopbackServer server;
    server.http().Get("/fw.bin", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("IMAGE", "application/octet-stream");
    });
    server.http().Get("/empty.bin", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "application/octet-stream");
    });
    server.start();

    std::ofstream(writable("main.bin")) << "old";
    std::vector<bool> results;
    FirmInfo info;
    info.module_name = "main";
    info.file_name = "main.bin";
    // The server has no handler for this path and answers with an error, which must arrive as a
    // failed download.
    info.down_address = server.url("/missing.bin");
    hub()->downFirmware(info, [&](bool ok) { results.push_back(ok); });
    // The old image is gone before the download starts.
    EXPECT_FALSE(fs::exists(writable("main.bin")));
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0]);

    info.down_address = server.url("/fw.bin");
    hub()->downFirmware(info, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(readFile(writable("main.bin")), "IMAGE");

    // The request succeeds but brings no bytes. It counts as failure, and the image stored by the
    // previous download is gone too, so no empty file is left to be taken for firmware.
    info.down_address = server.url("/empty.bin");
    hub()->downFirmware(info, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return results.size() == 3; }));
    EXPECT_FALSE(results[2]);
    EXPECT_FALSE(fs::exists(writable("main.bin")));
}

TEST_F(CommonManagerRecordsTest, DownFileWithoutCallbackAndWithUnsafeNames) {
    LoopbackServer server;
    int hits = 0;
    server.http().Get("/a.png", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("png", "image/png");
    });
    server.start();

    hub()->downFile("a.png", server.url("/a.png"), nullptr, false);
    // Without a callback the file itself is the only sign of completion. The extra 50 ms lets any
    // remaining completion work run with the null callback while the server is still alive.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return fs::exists(writable("a.png")); }));
    MainLoopWaiter::runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(writable("a.png")), "png");

    std::vector<bool> results;
    // The third name starts inside the folder but climbs out of it: x, back up, then up once more.
    // The hit count staying at 1 shows that these names are refused before any request is sent.
    for (const char* name : {"../a.png", "/tmp/a.png", "x/../../a.png", ""}) {
        hub()->downFile(name, server.url("/a.png"), [&](bool ok) { results.push_back(ok); }, false);
    }
    EXPECT_EQ(results, std::vector<bool>(4, false));
    EXPECT_EQ(hits, 1);
}

TEST_F(CommonManagerRecordsTest, DownFileWithTheFlagPostsTheCourseFormAndUnpacks) {
    LoopbackServer server;
    std::string body;
    // A real course package from the source tree, so unpacking is tested on a valid archive.
    const std::string package = readFile(fs::path(ORRIN_SOURCE_DIR) / "sim/data/server/packages/1.zip");
    server.http().Post("/package", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        res.set_content(package, "application/zip");
    });
    server.http().Post("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not a zip", "application/zip");
    });
    server.start();

    // The clock must be fixed before the download starts, since the form's time, date and auth
    // code all use it. The expected code is computed from the same 1700000000.
    RequestClock::fix(1700000000);
    const std::string authCode = KelTool::getAuthCode("CourseDownload", "downloads", "1700000000");
    std::vector<bool> results;
    // Unpacked in place, an older copy kept files the package no longer has; it is replaced whole.
    fs::create_directories(writable("1"));
    std::ofstream(writable("1/stale.txt")) << "from an older package";
    // Capturing starts before the request and ends after its callback, so log output from the
    // whole download is searched for the code.
    testing::internal::CaptureStderr();
    hub()->downFile("1.zip", server.url("/package"), [&](bool ok) { results.push_back(ok); }, true);
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return results.size() == 1; }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(fs::exists(writable("1/courseInfo.plist")));
    EXPECT_FALSE(fs::exists(writable("1/stale.txt")));
    // The comparison covers the whole body, so the order of the fields matters as well as their
    // values.
    EXPECT_EQ(body, "con=CourseDownload&act=downloads&time=1700000000&auth_code=" + authCode +
                        "&customer_id=1&user_id=1&id=2&date=1700000000");
    EXPECT_EQ(log.find(authCode), std::string::npos) << "the auth code must not be logged";
    RequestClock::reset();

    // A package that does not unpack is a failure.
    hub()->downFile("2.zip", server.url("/broken"), [&](bool ok) { results.push_back(ok); }, true);
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1]);
    // A failed package must leave the course unpacked earlier untouched.
    EXPECT_TRUE(fs::exists(writable("1/courseInfo.plist")));
}

}  // namespace
