/*
 * Checks the queue that writes messages to the robot one at a time: the bytes and timings of its
 * messages, the retries, the matching of replies, the keep-alive and the replacing of queued
 * speeds. A test queues messages on the singleton, steps the rig frame by frame and compares the
 * frame numbers at which events were raised. Replies enter through the native entry point with
 * frames built here. A frame lasts 1/64 second, so a pause of 0.02 seconds takes 2 frames, one of
 * 0.5 seconds 32, and the 0.3 second wait for a reply 20.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeMethods.h"
#include "ble/BleData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "ble/ReplyTimeOutType.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "support/BleRig.h"

using testsupport::BleRig;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads hex bytes separated by spaces until the text ends or something else than hex follows.
// Leading blanks count as consumed: "91 16" first takes 2 characters for 0x91, then 3 for 0x16.
Bytes hex(const std::string& text) {
    Bytes out;
    unsigned value = 0;
    int consumed = 0;
    const char* p = text.c_str();
    // The %n conversion stores the characters read so far but is not counted in the result, so one
    // byte read gives 1.
    while (std::sscanf(p, "%x%n", &value, &consumed) == 1) {
        out.push_back(static_cast<unsigned char>(value));
        p += consumed;
    }
    return out;
}

// What "ReceiveData" carries: the frame with its check byte cleared.
Bytes checked(Bytes frame) {
    frame[3] = 0;
    return frame;
}

// A controller reply with a right check byte.
Bytes reply(int group, int command, int subject = 0, const Bytes& payload = {}) {
    // Byte 2 is the whole length, ten fixed bytes plus the payload, and byte 8 the payload length
    // alone. The check byte starts as 0, because the sum below runs over the complete frame.
    Bytes frame{0x50, 0x02, static_cast<unsigned char>(10 + payload.size()), 0x00, 0x00,
                static_cast<unsigned char>(subject), 0x01, static_cast<unsigned char>(group),
                static_cast<unsigned char>(payload.size()), static_cast<unsigned char>(command)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The check byte is the exclusive or of the other bytes; its own place still holds 0 and
    // changes nothing. For group 2, command 14 without payload, 50 02 0A 01 02 0E gives 0x55.
    unsigned char check = 0;
    for (unsigned char b : frame) check ^= b;
    frame[3] = check;
    return frame;
}

// Feeds bytes in where the Java side delivers them, so the length, check and key rules are run
// through as for a real reply.
void receive(const Bytes& bytes) {
    Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

BlueDataManager* queue() { return BlueDataManager::getInstance(); }

std::vector<uint64_t> framesOf(const std::vector<BleRig::Event>& events) {
    std::vector<uint64_t> out;
    for (const auto& e : events) out.push_back(e.frame);
    return out;
}

class BlueDataManagerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test has its own rig and the frame
    // numbers in the expectations count from its start.
    BleRig rig;
};

struct BuilderCase {
    const char* name;
    std::function<void()> build;
    const char* frame;
    int retry;
    float delay;
    // Ten thousand times the group plus the command of the reply, which is one above that of the
    // request. The query is group 1, command 1 and awaits 10002; the controller serial is group
    // 32, command 1 and awaits 320002. A 0 means that no reply is awaited.
    int replyCode;
    int replyType;
};

TEST_F(BlueDataManagerTest, EveryBuilderQueuesItsFrameWithItsTimings) {
    const unsigned char identity[7] = {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05};
    auto* q = queue();
    // Byte 4 or byte 5 carries the module number, depending on the message: getColor(1) writes 01
    // 00, resetDevice(1) writes 00 01. The speed message is no such frame but two bytes: channel 2
    // and code 150 give 0x80 + 2 * 8 + 150 / 128 = 0x91 and 150 % 128 = 0x16.
    const BuilderCase cases[] = {
        {"reset", [q] { q->reset(); }, "50 02 0A AD FF 00 01 01 00 0A", 3, 0.5f, 0, REPLY_RESET},
        {"query", [q] { q->query(); }, "50 02 0A A6 FF 00 01 01 00 01", 10, 0.02f, 10002, REPLY_QUERY},
        {"setId", [q, &identity] { q->setId(1, identity); }, "50 02 12 A3 FF 00 01 01 08 03 11 09 0C 00 03 04 05 01",
         3, 0.02f, 10004, REPLY_SET_ID},
        {"getColor 1", [q] { q->getColor(1); }, "50 02 0A 5C 01 00 01 01 00 05", 3, 0.02f, 10006, REPLY_GET_COLOR},
        {"getColor 2", [q] { q->getColor(2); }, "50 02 0A 5F 02 00 01 01 00 05", 3, 0.02f, 10006, REPLY_GET_COLOR},
        {"finishSet", [q] { q->finishSet(); }, "50 02 0A 50 00 00 01 01 00 08", 3, 0.02f, 10009, REPLY_FINISH_SET},
        {"setColor", [q] { q->setColor(1, 5, 0); }, "50 02 0C 5A 01 00 01 02 02 01 05 00", 3, 0.02f, 20002,
         REPLY_SET_COLOR},
        {"getMainSN", [q] { q->getMainSN(); }, "50 02 0A 78 00 00 01 20 00 01", 3, 0.02f, 320002, REPLY_MAIN_SN},
        {"getMainVersion", [q] { q->getMainVersion(); }, "50 02 0A 7A 00 00 01 20 00 03", 3, 0.02f, 320004,
         REPLY_MAIN_VERSION},
        {"getDeviceVersion 1", [q] { q->getDeviceVersion(1); }, "50 02 0A 7F 01 00 01 20 00 07", 3, 0.02f, 320008,
         REPLY_DEVICE_VERSION},
        {"getDeviceVersion 2", [q] { q->getDeviceVersion(2); }, "50 02 0A 7C 02 00 01 20 00 07", 3, 0.02f, 320008,
         REPLY_DEVICE_VERSION},
        {"resetMain", [q] { q->resetMain(); }, "50 02 0A 70 00 00 01 20 00 09", 3, 0.02f, 0, REPLY_RESET_MAIN},
        {"resetDevice", [q] { q->resetDevice(1); }, "50 02 0A 72 00 01 01 20 00 0A", 3, 0.02f, 0, REPLY_RESET_DEVICE},
        {"checkDeviceOff", [q] { q->checkDeviceOff(1); }, "50 02 0A 50 00 01 01 02 00 0A", 3, 0.02f, 0,
         REPLY_CHECK_DEVICE_OFF},
        {"checkBleConnect", [q] { q->checkBleConnect(); }, "50 02 0A 56 00 00 01 02 00 0D", 3, 2.0f, 20014,
         REPLY_CHECK_BLE},
        {"sendScrathData", [q] { q->sendScrathData(2, 150); }, "91 16", 1, 0.0f, 0, REPLY_SCRATCH},
    };
    for (const BuilderCase& c : cases) {
        // Empties the queue, so the message built next is its only record and the size check holds
        // for each row.
        q->stopCheckBlueOff();
        c.build();
        const auto records = q->getQueue();
        ASSERT_EQ(records.size(), 1u) << c.name;
        const BleData& r = records[0];
        EXPECT_EQ(r.data, hex(c.frame)) << c.name;
        EXPECT_EQ(r.len, static_cast<int>(r.data.size())) << c.name;
        EXPECT_EQ(r.retry, c.retry) << c.name;
        EXPECT_FLOAT_EQ(r.delay, c.delay) << c.name;
        // A speed message awaits nothing and has no waiting time; the framed messages all carry
        // 0.3 seconds, even those without a reply code.
        EXPECT_FLOAT_EQ(r.maxTimeOut, c.replyType == REPLY_SCRATCH ? 0.0f : 0.3f) << c.name;
        EXPECT_EQ(r.replyCode, c.replyCode) << c.name;
        EXPECT_EQ(r.needReply, c.replyCode != 0) << c.name;
        EXPECT_EQ(r.replyType, c.replyType) << c.name;
        // Queueing sets the countdown to the message's own pause.
        EXPECT_FLOAT_EQ(q->getSendDelay(), c.delay) << c.name;
    }
}

TEST_F(BlueDataManagerTest, ResetThenQueryWithoutRepliesEndsInTimeOutOfTheQuery) {
    rig.linkUp();
    // Queueing the query sets the countdown to its 0.02 seconds, so the first reset goes out at
    // frame 2 instead of after its own half second.
    queue()->reset();
    queue()->query();
    rig.frames(330);
    const auto sends = rig.eventsNamed("sendData");
    // The resets follow each other after 32 frames, and the first query comes 32 frames after the
    // last reset. Unanswered queries are 22 frames apart, 20 of waiting and 2 of pause, so the
    // tenth goes out at 98 + 9 * 22 = 296.
    EXPECT_EQ(framesOf(sends), (std::vector<uint64_t>{2, 34, 66, 98, 120, 142, 164, 186, 208, 230, 252, 274, 296}));
    ASSERT_EQ(sends.size(), 13u);
    EXPECT_EQ(sends[0].bytes, hex("50 02 0A AD FF 00 01 01 00 0A"));
    EXPECT_EQ(sends[3].bytes, hex("50 02 0A A6 FF 00 01 01 00 01"));
    const auto timeOuts = rig.eventsNamed("timeOut");
    ASSERT_EQ(timeOuts.size(), 1u);
    // The time-out is raised only after the last write has had its full wait: 296 + 20 = 316. The
    // nine waits before it end in a retry without an event.
    EXPECT_EQ(timeOuts[0].frame, 316u);
    EXPECT_EQ(timeOuts[0].text, "2");
    EXPECT_EQ(rig.writes().size(), 13u);
    EXPECT_EQ(queue()->getQueueSize(), 0u);
}

TEST_F(BlueDataManagerTest, AReplyOnTheNextFrameLetsTheNextMessageGoTwoFramesLater) {
    rig.linkUp();
    queue()->getMainVersion();
    queue()->getDeviceVersion(1);
    // The pause of 0.02 seconds is over at frame 2, so exactly one message has been written here
    // and its reply is awaited.
    rig.frames(2);
    ASSERT_EQ(rig.eventsNamed("sendData").size(), 1u);
    EXPECT_TRUE(queue()->getNeedReply());
    EXPECT_EQ(queue()->getReplyCode(), 320004);
    rig.frames(1);
    // The reply arrives after frame 3. It takes the version request off the queue, although two
    // writes were left, and frees the way for the next message.
    receive(reply(32, 4, 0, {0, 2, 0, 0}));
    EXPECT_FALSE(queue()->getNeedReply());
    EXPECT_EQ(queue()->getReplyCode(), 0);
    ASSERT_EQ(rig.eventsNamed("ReceiveData").size(), 1u);
    EXPECT_EQ(rig.eventsNamed("ReceiveData")[0].bytes, checked(reply(32, 4, 0, {0, 2, 0, 0})));
    rig.frames(2);
    const auto sends = rig.eventsNamed("sendData");
    ASSERT_EQ(sends.size(), 2u);
    // Two frames after the reply, which is the 0.02 second pause; the rest of the 0.3 second wait
    // is not sat out.
    EXPECT_EQ(sends[1].frame, 5u);
    EXPECT_EQ(sends[1].bytes, hex("50 02 0A 7F 01 00 01 20 00 07"));
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
}

TEST_F(BlueDataManagerTest, ReceiveRules) {
    struct Case {
        const char* name;
        Bytes frame;
        bool raises;
        bool waitRestarts;  // the wait runs on from 0 and the reply is still awaited
    };
    Bytes badCheck = reply(32, 4, 0, {0, 2, 0, 0});
    badCheck[3] ^= 0x01;
    Bytes longer = reply(32, 4, 0, {0, 2, 0, 0});
    longer.push_back(0xAB);  // bytes beyond the length byte are not part of the frame
    Bytes tooShort = reply(32, 4);
    // Changing the length leaves the check byte wrong too. That the wait runs on shows the order
    // of the tests: the length is looked at first, since a wrong check byte would restart the
    // wait.
    tooShort[2] = 9;
    Bytes truncated = reply(32, 4, 0, {0, 2, 0, 0});
    // The length byte still says 14 while only 12 bytes are there.
    truncated.resize(12);
    // A frame with a bad header or length is ignored as if nothing had come. One that is well
    // formed but has a wrong check byte or answers another request restarts the wait from 0 and
    // stays without an event. The check byte 7E of the second row fits its header 51, so the
    // header alone is what rejects it.
    const Case cases[] = {
        {"length 0", hex("50 02 00 00 00 00 01 20 04 04 00 02 00 00"), false, false},
        {"wrong header", hex("51 02 0E 7E 00 00 01 20 04 04 00 02 00 00"), false, false},
        {"length byte below 10", tooShort, false, false},
        {"length byte beyond what arrived", truncated, false, false},
        {"wrong check byte", badCheck, false, true},
        {"wrong key", reply(32, 8, 1, {1, 0, 0, 0}), false, true},
        {"match", reply(32, 4, 0, {0, 2, 0, 0}), true, false},
        {"match with trailing bytes", longer, true, false},
    };
    for (const Case& c : cases) {
        queue()->stopCheckBlueOff();
        rig.linkUp();
        rig.forgetRecords();
        queue()->getMainVersion();
        rig.frames(8);  // written at frame 2, then 6 frames of waiting
        ASSERT_TRUE(queue()->getNeedReply()) << c.name;
        // Six frames of waiting, well below the 20 of a time-out, so the row can tell a wait that
        // runs on from one set back to 0.
        const float waited = queue()->getTimeOut();
        ASSERT_GT(waited, 0.0f);
        receive(c.frame);
        const auto received = rig.eventsNamed("ReceiveData");
        EXPECT_EQ(received.size(), c.raises ? 1u : 0u) << c.name;
        if (c.raises) {
            // Both matching rows must raise the same bytes: the frame is cut at its own length,
            // and the trailing 0xAB does not reach the listeners.
            EXPECT_EQ(received[0].bytes, checked(reply(32, 4, 0, {0, 2, 0, 0}))) << c.name;
            EXPECT_FALSE(queue()->getNeedReply()) << c.name;
            EXPECT_EQ(queue()->getReplyCode(), 0) << c.name;
        } else {
            EXPECT_TRUE(queue()->getNeedReply()) << c.name;
            EXPECT_EQ(queue()->getReplyCode(), 320004) << c.name;
            EXPECT_FLOAT_EQ(queue()->getTimeOut(), c.waitRestarts ? 0.0f : waited) << c.name;
        }
    }
}

TEST_F(BlueDataManagerTest, UnawaitedFramesAreRaisedAndBadOnesChangeNothing) {
    rig.linkUp();
    // Nothing has been asked at this point. A sound frame is passed on all the same, because the
    // robot may report something by itself.
    receive(reply(2, 14));
    ASSERT_EQ(rig.eventsNamed("ReceiveData").size(), 1u);
    EXPECT_EQ(rig.eventsNamed("ReceiveData")[0].bytes, hex("50 02 0A 00 00 00 01 02 00 0E"));
    EXPECT_FALSE(queue()->getNeedReply());

    // A query answered; then a corrupted frame while nothing is awaited: no wait starts, so no
    // time-out is raised for the answered query.
    queue()->query();
    rig.frames(2);
    receive(reply(1, 2, 0, {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05}));
    ASSERT_FALSE(queue()->getNeedReply());
    rig.forgetRecords();
    Bytes bad = reply(1, 2, 0, {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05});
    bad[3] ^= 0xFF;
    receive(bad);
    EXPECT_FALSE(queue()->getNeedReply());
    // Twice the length of a wait, so a wait wrongly started by the corrupted frame would have run
    // out and shown itself.
    rig.frames(40);
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
    EXPECT_TRUE(rig.eventsNamed("ReceiveData").empty());
}

TEST_F(BlueDataManagerTest, AMatchAfterTheLastWriteRemovesNothingAndIsStillRaised) {
    rig.linkUp();
    queue()->getMainVersion();
    queue()->getDeviceVersion(1);
    // Three unanswered writes of the version request: after the third it has left the queue.
    rig.frames(2 + 22 + 22);
    ASSERT_EQ(rig.eventsNamed("sendData").size(), 3u);
    ASSERT_EQ(queue()->getQueueSize(), 1u);
    // The wait for the third write is still running although its record has left the queue, so the
    // reply counts as a match.
    receive(reply(32, 4, 0, {1, 0, 0, 0}));
    EXPECT_EQ(rig.eventsNamed("ReceiveData").size(), 1u);
    const auto left = queue()->getQueue();
    // The front now belongs to the next request. A match that simply took the front away would
    // drop the module version request before it was ever written.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].replyType, REPLY_DEVICE_VERSION);
}

TEST_F(BlueDataManagerTest, ControllerSerialReplySetsTheSerialText) {
    std::vector<std::string> reported;
    CommonManager::getInstance()->setSerialReporter([&](const std::string& sn) { reported.push_back(sn); });
    rig.linkUp();
    queue()->getMainSN();
    rig.frames(3);
    // Seven payload bytes make the serial: six with two digits each, the last as it is. So 3, 5, 0
    // and 9 become 03, 05, 00 and 09, and the final 7 stays one digit.
    receive(reply(32, 2, 0, {20, 12, 3, 5, 0, 9, 7}));
    EXPECT_EQ(CommonManager::getInstance()->getMainSN(), "2012030500097");
    EXPECT_EQ(reported, (std::vector<std::string>{"2012030500097"}));
    EXPECT_EQ(rig.eventsNamed("ReceiveData").size(), 1u);
}

TEST_F(BlueDataManagerTest, ShortControllerSerialReplyIsRaisedWithoutReadingASerial) {
    rig.linkUp();
    queue()->getMainSN();
    rig.frames(3);
    // Only three of the seven bytes a serial needs. The request still counts as answered and the
    // listeners get the frame, but the missing bytes must not be read.
    receive(reply(32, 2, 0, {20, 12, 3}));
    EXPECT_EQ(CommonManager::getInstance()->getMainSN(), "");
    EXPECT_EQ(rig.eventsNamed("ReceiveData").size(), 1u);
    EXPECT_FALSE(queue()->getNeedReply());
}

TEST_F(BlueDataManagerTest, KeepAliveRunsAboutEveryFourSecondsOnAnIdleLink) {
    // The version has to be set before the switch, because switching on does nothing while the
    // firmware is too old.
    CommonManager::getInstance()->setSysVersion({0, 2, 0, 0});
    queue()->setCheckBle(true);
    rig.linkUp();
    // Two seconds are 128 frames, and the keep-alive goes out on the next one.
    rig.frames(129);
    auto sends = rig.eventsNamed("sendData");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].frame, 129u);
    EXPECT_EQ(sends[0].bytes, hex("50 02 0A 56 00 00 01 02 00 0D"));
    rig.frames(1);
    receive(reply(2, 14));
    EXPECT_EQ(queue()->getQueueSize(), 0u);
    EXPECT_EQ(queue()->getReplyCode(), 0);
    // Its own 2 s pause from the write, then another 2 s before the next one goes out.
    rig.frames(256);
    sends = rig.eventsNamed("sendData");
    ASSERT_EQ(sends.size(), 2u);
    // The first write was at frame 129; its own pause takes 128 frames and the new keep-alive
    // needs 129 again, which makes 386, the last frame stepped here.
    EXPECT_EQ(sends[1].frame, 129u + 128u + 129u);
    EXPECT_TRUE(rig.dialogs.empty());
}

TEST_F(BlueDataManagerTest, ThreeUnansweredKeepAlivesDropTheLinkWithTheDialog) {
    CommonManager::getInstance()->setSysVersion({0, 2, 0, 0});
    queue()->setCheckBle(true);
    rig.linkUp();
    rig.frames(200);
    // An unanswered keep-alive is repeated after 22 frames like any other message; its long pause
    // of 2 seconds does not stretch the retries.
    EXPECT_EQ(framesOf(rig.eventsNamed("sendData")), (std::vector<uint64_t>{129, 151, 173}));
    const auto timeOuts = rig.eventsNamed("timeOut");
    ASSERT_EQ(timeOuts.size(), 1u);
    // The third write at frame 173 gets its full 20 frames of waiting before the link is given up.
    EXPECT_EQ(timeOuts[0].frame, 193u);
    EXPECT_EQ(timeOuts[0].text, "20");
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(rig.dialogs[0].title, "Note");
    EXPECT_EQ(rig.dialogs[0].text, "The robot is disconnected");
    EXPECT_TRUE(rig.dialogs[0].onlyOk);
    EXPECT_EQ(rig.dialogs[0].name, "dialog");
    EXPECT_FALSE(BlueService::getInstance()->getLinkUp());
    EXPECT_EQ(BlueService::getInstance()->getCurStatusOfBluetooth(), BLUETOOTH_STATUS_DISCONNECTED);
    // The connection is closed once, not once for each missed reply.
    EXPECT_EQ(android::JavaLayer::getInstance()->registry().countCalls("BluetoothUtils", "disconnect"), 1u);
}

TEST_F(BlueDataManagerTest, AnyMessageReplacesALoneKeepAliveAndItsWait) {
    CommonManager::getInstance()->setSysVersion({1, 0, 0, 0});
    queue()->setCheckBle(true);
    rig.linkUp();
    // One frame after the keep-alive was written, so its reply is still awaited when the speed is
    // queued.
    rig.frames(130);
    ASSERT_EQ(rig.eventsNamed("sendData").size(), 1u);
    ASSERT_TRUE(queue()->getNeedReply());
    queue()->sendScrathData(2, 150);
    // A speed must not stand behind the wait of a keep-alive, so queueing it drops both the record
    // and the wait. It has no pause of its own and is written on the very next frame.
    EXPECT_FALSE(queue()->getNeedReply());
    EXPECT_EQ(queue()->getReplyCode(), 0);
    EXPECT_EQ(queue()->getQueueSize(), 1u);
    rig.frames(1);
    const auto sends = rig.eventsNamed("sendData");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1].bytes, hex("91 16"));
    // A wait left over from the dropped keep-alive would time out within these frames.
    rig.frames(40);
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
}

TEST_F(BlueDataManagerTest, AKeepAliveAwaitedAtAPauseHoldsBackNoLaterOne) {
    // The pause of a firmware update and a lost link both stop the queue while a keep-alive waits.
    for (const bool linkLost : {false, true}) {
        CommonManager::getInstance()->setSysVersion({1, 0, 0, 0});
        queue()->setCheckBle(true);
        rig.linkUp();
        rig.frames(130);
        ASSERT_EQ(queue()->getReplyCode(), 20014);
        if (linkLost) {
            BlueService::getInstance()->deviceDisconnected();
            rig.linkUp();
        } else {
            queue()->stopCheckBlueOff();
        }
        // The awaited code has to go together with the queue. If 20014 stayed behind, the queue
        // would go on waiting for a reply to a message it no longer holds, and the next keep-alive
        // would not be written.
        EXPECT_EQ(queue()->getReplyCode(), 0);
        EXPECT_EQ(queue()->getReplyType(), 0);
        queue()->setCheckBle(true);
        rig.forgetRecords();
        // Long enough for a new keep-alive at frame 129 and too short for its first retry at 151,
        // so exactly one write is expected.
        rig.frames(140);
        const auto sends = rig.eventsNamed("sendData");
        ASSERT_EQ(sends.size(), 1u) << linkLost;
        EXPECT_EQ(sends[0].bytes, hex("50 02 0A 56 00 00 01 02 00 0D"));
        queue()->stopCheckBlueOff();
        BlueService::getInstance()->deviceDisconnected();
        rig.frames(1);
    }
}

TEST_F(BlueDataManagerTest, KeepAliveNeedsFirmwareNewerThanPointTwo) {
    struct Case {
        VersionCode version;
        bool on;
    };
    const Case cases[] = {{{0, 2, 0, 0}, true}, {{0, 1, 9, 9}, false}, {{0, 0, 0, 0}, false}, {{1, 0, 0, 0}, true}};
    for (const Case& c : cases) {
        // Switching off works with any firmware. It is needed before each row because a refused
        // switch-on keeps the old state, which could be the "on" of the row before.
        queue()->setCheckBle(false);
        CommonManager::getInstance()->setSysVersion(c.version);
        queue()->setCheckBle(true);
        EXPECT_EQ(queue()->getCheckBle(), c.on) << c.version.part2 << "." << c.version.part3;
    }
    // An old firmware leaves the switch as it was.
    CommonManager::getInstance()->setSysVersion({1, 0, 0, 0});
    queue()->setCheckBle(true);
    CommonManager::getInstance()->setSysVersion({0, 1, 0, 0});
    queue()->setCheckBle(true);
    EXPECT_TRUE(queue()->getCheckBle());
    queue()->setCheckBle(false);
    EXPECT_FALSE(queue()->getCheckBle());
}

TEST_F(BlueDataManagerTest, TheCountdownIsShortOnceTheQueueEmptiesAtAWrite) {
    rig.linkUp();
    queue()->reset();
    // A lone reset keeps its own half second as countdown, so it is written at frames 32, 64 and
    // 96, the last of them on the final frame stepped.
    rig.frames(3 * 32);
    ASSERT_EQ(rig.eventsNamed("sendData").size(), 3u);
    EXPECT_EQ(queue()->getQueueSize(), 0u);
    // With nothing left to send, the half second of the reset is not kept, so the countdown it
    // leaves is the short one. In the test with a query behind the reset the queue was not empty,
    // and the full 32 frames passed.
    EXPECT_FLOAT_EQ(queue()->getSendDelay(), 0.02f);
    EXPECT_FALSE(queue()->getNeedReply());
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
}

TEST_F(BlueDataManagerTest, TheQueueKeepsSteppingAcrossADirectorReset) {
    rig.linkUp();
    queue()->sendScrathData(1, 100);
    // The reset comes between queueing and the first frame; stepping that depended on the
    // director's state from before would lose the message.
    engine::Director::getInstance()->reset();
    rig.frames(1);
    EXPECT_EQ(rig.writes().size(), 1u);
}

TEST_F(BlueDataManagerTest, MessagesQueuedWithoutAFullLinkAreDropped) {
    BlueService::getInstance()->deviceConnected("Orrin", "AA");
    // Only one of the ready characteristics is reported, so the device is connected but the link
    // is not complete.
    BlueService::getInstance()->didDiscoverCharacteristicsForService(1);
    queue()->query();
    queue()->sendScrathData(0, 0);
    rig.frames(2);
    // The messages are thrown away rather than kept, so no stale command goes out once the link is
    // complete.
    EXPECT_EQ(queue()->getQueueSize(), 0u);
    EXPECT_TRUE(rig.eventsNamed("sendData").empty());
    EXPECT_TRUE(rig.writes().empty());
}

TEST_F(BlueDataManagerTest, AListenerThatEmptiesTheQueueDuringTheWriteWins) {
    rig.linkUp();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The event is raised during the write, so this empties the queue while the message is still
    // being handled. What follows the event must not set a wait or touch a record that is gone.
    auto* listener = dispatcher->addCustomEventListener("sendData", [](engine::EventCustom*) {
        BlueDataManager::getInstance()->stopCheckBlueOff();
    });
    queue()->query();
    queue()->query();
    rig.frames(2);
    dispatcher->removeEventListener(listener);
    // The second query was queued too, but the listener removed it before its turn.
    EXPECT_EQ(rig.eventsNamed("sendData").size(), 1u);
    EXPECT_EQ(queue()->getQueueSize(), 0u);
    EXPECT_FALSE(queue()->getNeedReply());
    rig.frames(40);
    EXPECT_TRUE(rig.eventsNamed("timeOut").empty());
}


// The queue as "channel:code" for speed messages and "frame" for the others, front first.
std::vector<std::string> queued() {
    std::vector<std::string> out;
    for (const BleData& record : queue()->getQueue()) {
        if (record.replyType != REPLY_SCRATCH) {
            out.push_back("frame");
            continue;
        }
        // Undoes the packing of a speed message: the first byte holds 0x80, the channel times 8
        // and the code divided by 128, the second byte the rest. From 0x91 0x16 come 17 / 8 = 2 as
        // channel and 17 % 8 * 128 + 22 = 150 as code.
        const int high = record.data[0] - 0x80;
        out.push_back(std::to_string(high / 8) + ":" + std::to_string(high % 8 * 128 + record.data[1]));
    }
    return out;
}

struct CoalesceCase {
    const char* name;
    std::vector<std::pair<int, int>> speeds;  // channel, code; channel -1 queues a module query
    std::vector<std::string> queue;
};

TEST_F(BlueDataManagerTest, ASpeedTakesThePlaceOfItsChannelsQueuedSpeedUnlessAStopIsBehindIt) {
    // A newer speed overwrites the queued one of its channel in place, so the order of the
    // channels stays. Code 0 is a stop, and a stop queued later bars the way on every channel:
    // otherwise the new speed would go out before a stop that was asked for earlier. Once a speed
    // stands behind the stop, it can be replaced there, which is why 170 takes the place of 160
    // while 150 remains in front.
    const CoalesceCase cases[] = {
        {"same channel", {{2, 150}, {2, 160}}, {"2:160"}},
        {"where it stands", {{2, 150}, {3, 150}, {2, 121}}, {"2:121", "3:150"}},
        {"a stop behind it", {{2, 150}, {0, 0}, {2, 160}}, {"2:150", "0:0", "2:160"}},
        {"then behind the stop", {{2, 150}, {0, 0}, {2, 160}, {2, 170}}, {"2:150", "0:0", "2:170"}},
        {"a stop on any channel", {{2, 150}, {5, 0}, {2, 160}}, {"2:150", "5:0", "2:160"}},
        {"stops are never replaced", {{0, 0}, {0, 0}, {0, 0}}, {"0:0", "0:0", "0:0"}},
        {"a stop of its own channel", {{4, 60}, {4, 0}, {4, 70}}, {"4:60", "4:0", "4:70"}},
        {"other messages do not block", {{2, 150}, {-1, 0}, {2, 160}}, {"2:160", "frame"}},
    };
    for (const CoalesceCase& c : cases) {
        queue()->stopCheckBlueOff();
        // No link is up and no frame is stepped, so nothing is written or dropped and the queue
        // shows just what the calls left.
        for (const auto& [channel, code] : c.speeds) {
            if (channel < 0) {
                queue()->query();
            } else {
                queue()->sendScrathData(channel, code);
            }
        }
        EXPECT_EQ(queued(), c.queue) << c.name;
        // Speeds have no pause. The countdown is 0 even in the row with a query, whose 0.02
        // seconds are overwritten by the speed that comes after it.
        EXPECT_FLOAT_EQ(queue()->getSendDelay(), 0.0f) << c.name;
    }
}

TEST_F(BlueDataManagerTest, ASpeedAfterTheQueuedOneWasWrittenIsQueuedAnew) {
    rig.linkUp();
    queue()->sendScrathData(2, 150);
    rig.frames(1);
    ASSERT_EQ(rig.writes().size(), 1u);
    // The written speed has left the queue, so there is no record to overwrite and this one
    // becomes a new entry.
    queue()->sendScrathData(2, 160);
    EXPECT_EQ(queued(), std::vector<std::string>{"2:160"});

    // A listener of the write that asks for the channel's next speed does not lose it.
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    bool asked = false;
    auto* listener = dispatcher->addCustomEventListener("sendData", [&asked](engine::EventCustom*) {
        // Asks while the speed 160 is being written. If 170 were put into that record it would
        // vanish with it, so it must get an entry of its own. The flag limits this to one extra
        // message, as its own write raises the event again.
        if (!asked) BlueDataManager::getInstance()->sendScrathData(2, 170);
        asked = true;
    });
    rig.frames(2);
    dispatcher->removeEventListener(listener);
    // All three share the first byte 0x91, since their codes lie between 128 and 255; the second
    // byte is the code less 128: 22, 32 and 42.
    EXPECT_EQ(rig.writes(), (std::vector<std::vector<uint8_t>>{{0x91, 0x16}, {0x91, 0x20}, {0x91, 0x2a}}));
}

}  // namespace
