/*
 * Messages become queue entries in addFrame or sendScrathData, and update steps the front one out
 * to BlueService. While needReply is set nothing else is sent: update only runs the wait down,
 * until replyDataCheck accepts the matching answer or checkTimeOut gives up on the attempt. A
 * message with sends left stays at the front and goes out again after a short pause; its last send
 * removes it from the queue before the answer arrives. Results leave as the custom events
 * "ReceiveData" and "timeOut". Listeners run inside these steps and may queue or clear messages,
 * so entries carry serials that show whether the front is still the same one.
 */
#include "ble/BlueDataManager.h"

#include <algorithm>
#include <string>

#include "ble/BleMessageDataTool.h"
#include "ble/BleReplyMessageDataTool.h"
#include "ble/BlueDataTool.h"
#include "ble/BlueService.h"
#include "ble/ReplyTimeOutType.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"

namespace {

// Seconds. It is both the pause before a resend and the delay most builders give their message.
constexpr float kIdleDelay = 0.02f;
constexpr float kReplyWait = 0.3f;
constexpr int32_t kKeepAliveKey = 20014;
constexpr int32_t kMainSnKey = 320002;
// Bytes a controller-serial reply must hold: the serial sits in bytes 10 to 16.
constexpr int kSerialReplyLength = 17;

void dispatch(const char* name, void* data) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

}  // namespace

BlueDataManager* BlueDataManager::getInstance() {
    static BlueDataManager* instance = new BlueDataManager();
    return instance;
}

BlueDataManager::BlueDataManager() {
    engine::log("addBlue");
    // A system callback: it steps for the life of the process, also across a director reset.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, engine::Scheduler::PRIORITY_SYSTEM, false);
}

std::vector<BleData> BlueDataManager::getQueue() const {
    std::vector<BleData> out;
    out.reserve(queue.size());
    for (const Entry& e : queue) out.push_back(e.record);
    return out;
}

// Looks an entry up by distance from the front: with serials 7, 8, 9 queued, serial 9 is index 2.
// A serial below the front has already left, and one past the end is not in the queue.
BlueDataManager::Entry* BlueDataManager::queued(uint64_t serial) {
    // Entries leave only from the front, so the queue holds consecutive serials.
    if (queue.empty() || serial < queue.front().serial) return nullptr;
    const uint64_t index = serial - queue.front().serial;
    return index < queue.size() ? &queue[index] : nullptr;
}

// The new message's delay replaces whatever was left of the current countdown, even when other
// entries are ahead of it.
void BlueDataManager::enqueue(BleData record, int speedChannel) {
    // A lone keep-alive gives way to any other message, reply wait and all.
    if (queue.size() == 1 && queue.front().record.replyType == REPLY_CHECK_BLE) {
        timeOut = 0.0f;
        needReply = false;
        clearQueue();
        replyCode = 0;
    }
    sendDelay = record.delay;
    queue.push_back(Entry{nextSerial_++, std::move(record), speedChannel});
}

void BlueDataManager::addFrame(unsigned char target, unsigned char subject, unsigned char group,
                               unsigned char command, const std::vector<unsigned char>& payload, int32_t retry,
                               float delay, int32_t replyCode, int32_t replyType) {
    BleData record;
    // Byte 2 is the whole frame's length: 10 fixed bytes plus the payload, so query sends 10 and
    // setId, with 8 payload bytes, sends 18. Byte 3 is held at zero until the frame is complete,
    // because the check value is computed over the finished bytes.
    record.data = {0x50, 0x02, static_cast<unsigned char>(10 + payload.size()), 0x00, target, subject, 0x01,
                   group, static_cast<unsigned char>(payload.size()), command};
    record.data.insert(record.data.end(), payload.begin(), payload.end());
    record.len = static_cast<int32_t>(record.data.size());
    record.data[3] = BleMessageDataTool::getInstance()->getCheckMessageDataValue(record.len, record.data.data());
    record.delay = delay;
    record.maxTimeOut = kReplyWait;
    record.retry = retry;
    record.replyCode = replyCode;
    // A reply key of 0 means the message is sent without waiting for an answer; it still goes out
    // as often as its retry count says.
    record.needReply = replyCode != 0;
    record.replyType = replyType;
    enqueue(std::move(record));
}

// Expects no answer, so it goes out three times, half a second apart.
void BlueDataManager::reset() { addFrame(0xFF, 0, 1, 10, {}, 3, 0.5f, 0, REPLY_RESET); }

// The key is group * 10000 + command of the answer, whose command is one above the request's:
// group 1, command 1 awaits 10002. With ten sends, each after 0.02 s and waiting 0.3 s, the
// time-out is raised after about 3.2 s.
void BlueDataManager::query() { addFrame(0xFF, 0, 1, 1, {}, 10, kIdleDelay, 10002, REPLY_QUERY); }

// The payload is the seven identity bytes followed by the id, cut to its low byte. A null identity
// sends seven zeros.
void BlueDataManager::setId(int id, const unsigned char* identity) {
    std::vector<unsigned char> payload(8, 0);
    if (identity) std::copy(identity, identity + 7, payload.begin());
    payload[7] = static_cast<unsigned char>(id);
    addFrame(0xFF, 0, 1, 3, payload, 3, kIdleDelay, 10004, REPLY_SET_ID);
}

void BlueDataManager::getColor(int id) {
    addFrame(static_cast<unsigned char>(id), 0, 1, 5, {}, 3, kIdleDelay, 10006, REPLY_GET_COLOR);
}

void BlueDataManager::finishSet() { addFrame(0, 0, 1, 8, {}, 3, kIdleDelay, 10009, REPLY_FINISH_SET); }

void BlueDataManager::setColor(int id, int a, int b) {
    addFrame(static_cast<unsigned char>(id), 0, 2, 1, {static_cast<unsigned char>(a), static_cast<unsigned char>(b)},
             3, kIdleDelay, 20002, REPLY_SET_COLOR);
}

void BlueDataManager::getMainSN() { addFrame(0, 0, 32, 1, {}, 3, kIdleDelay, kMainSnKey, REPLY_MAIN_SN); }

void BlueDataManager::getMainVersion() { addFrame(0, 0, 32, 3, {}, 3, kIdleDelay, 320004, REPLY_MAIN_VERSION); }

void BlueDataManager::getDeviceVersion(int id) {
    addFrame(static_cast<unsigned char>(id), 0, 32, 7, {}, 3, kIdleDelay, 320008, REPLY_DEVICE_VERSION);
}

void BlueDataManager::resetMain() { addFrame(0, 0, 32, 9, {}, 3, kIdleDelay, 0, REPLY_RESET_MAIN); }

// Here the id travels in the subject byte and the target is 0, unlike getColor, which puts the id
// in the target byte.
void BlueDataManager::resetDevice(int id) {
    addFrame(0, static_cast<unsigned char>(id), 32, 10, {}, 3, kIdleDelay, 0, REPLY_RESET_DEVICE);
}

void BlueDataManager::checkDeviceOff(int id) {
    addFrame(0, static_cast<unsigned char>(id), 2, 10, {}, 3, kIdleDelay, 0, REPLY_CHECK_DEVICE_OFF);
}

// The 2 s delay counts before the first send and again after an answer to it, so an idle link
// carries a keep-alive about every 4 s. Resends follow after only 0.02 s, so three unanswered
// sends are noticed about 2.9 s after queueing.
void BlueDataManager::checkBleConnect() { addFrame(0, 0, 2, 13, {}, 3, 2.0f, kKeepAliveKey, REPLY_CHECK_BLE); }

void BlueDataManager::sendScrathData(int channel, int value) {
    const auto bytes = BlueDataTool::getChar(channel, value);
    const bool coalesces = value != 0 && channel >= 0 && channel < kSpeedChannels;
    // Example: a speed with serial 5 has mark 6. A stop queued next has mark 7, so a later speed
    // fails this test and is appended behind the stop. A channel mark of 0 fails too, which keeps
    // the subtraction below from wrapping.
    if (coalesces && speedMark_[channel] > stopMark_) {
        if (Entry* standing = queued(speedMark_[channel] - 1)) {
            standing->record.data.assign(bytes.begin(), bytes.end());
            sendDelay = 0.0f;
            return;
        }
    }
    BleData record;
    record.data.assign(bytes.begin(), bytes.end());
    record.len = 2;
    record.delay = 0.0f;
    record.maxTimeOut = 0.0f;
    record.retry = 1;
    record.replyCode = 0;
    record.needReply = false;
    record.replyType = REPLY_SCRATCH;
    enqueue(std::move(record), coalesces ? channel : -1);
    // Marks are taken after enqueue, since enqueue may clear the queue and all marks with it.
    const uint64_t mark = queue.back().serial + 1;
    if (coalesces) {
        speedMark_[channel] = mark;
    } else if (value == 0) {
        stopMark_ = mark;
    }
}

// The send delay stands still while an answer is awaited and runs on only once the wait is over.
void BlueDataManager::update(float dt) {
    if (needReply) {
        checkTimeOut(dt);
        return;
    }
    sendDelay -= dt;
    if (sendDelay > 0.0f) return;
    if (!queue.empty()) {
        sendStep();
        return;
    }
    if (!checkBle) {
        sendDelay = kIdleDelay;
        return;
    }
    if (!BlueService::getInstance()->getIsConnected()) {
        sendDelay = kIdleDelay;
        clearQueue();
        return;
    }
    // replyCode keeps the key of the last message sent until its answer arrives. After a
    // keep-alive has finally timed out, this stops another from being queued until something else
    // changes the code.
    if (replyCode != kKeepAliveKey) checkBleConnect();
}

void BlueDataManager::sendStep() {
    timeOut = 0.0f;
    if (!BlueService::getInstance()->getIsConnected()) {
        clearQueue();
        sendDelay = kIdleDelay;
        return;
    }
    // Listeners of "sendData" may change or empty the queue meanwhile; the service copies the
    // bytes before any of them runs.
    const Entry& front = queue.front();
    const uint64_t serial = front.serial;
    // A speed on its way out is no longer there to be replaced: one asked for meanwhile (by a
    // listener of the write) queues behind it.
    if (front.speedChannel >= 0 && speedMark_[front.speedChannel] == serial + 1) speedMark_[front.speedChannel] = 0;
    const int count = std::min<int>(front.record.len, static_cast<int>(front.record.data.size()));
    BlueService::getInstance()->sendBytes(front.record.data.data(), count);
    // Whoever replaced the record during the write has set the queue's state; otherwise it is
    // still the one written, untouched.
    if (queue.empty() || queue.front().serial != serial) return;

    const BleData& record = queue.front().record;
    sendDelay = record.delay;
    needReply = record.needReply;
    replyType = record.replyType;
    replyCode = record.replyCode;
    maxTimeOut = record.maxTimeOut;
    // With retry 3 the entry is sent at 3 and 2 and kept, then sent at 1 and removed. needRetry
    // tells checkTimeOut whether a copy is still at the front to send again.
    if (record.retry < 2) {
        needRetry = false;
        queue.pop_front();
        if (queue.empty()) sendDelay = kIdleDelay;
    } else {
        needRetry = true;
        --queue.front().record.retry;
    }
}

void BlueDataManager::checkTimeOut(float dt) {
    timeOut += dt;
    if (timeOut < maxTimeOut) return;
    needReply = false;
    sendDelay = kIdleDelay;
    timeOut = 0.0f;
    // The entry is still queued, so ending the wait is enough: update sends it again after the
    // idle delay and no "timeOut" is raised.
    if (needRetry) {
        needRetry = false;
        return;
    }
    // A keep-alive unanswered on its last send counts as a lost link: pending messages are dropped
    // and the service is disconnected before the event goes out.
    if (replyType == REPLY_CHECK_BLE) {
        clearQueue();
        BlueService* service = BlueService::getInstance();
        service->disconnect();
        CommonManager* common = CommonManager::getInstance();
        service->showDialog(common->getStringByName("toast"), common->getStringByName("ble_connect_dis"), nullptr,
                            true, "dialog");
    }
    raiseTimeOut();
}

void BlueDataManager::raiseTimeOut() {
    // Listeners get the reply type as decimal text. The buffer lives only until the dispatch
    // returns, so they must not keep the pointer.
    std::string text = std::to_string(replyType);
    dispatch("timeOut", text.data());
}

void BlueDataManager::replyDataCheck(unsigned char* frame, int size) {
    if (!frame || size < 3) return;
    if (frame[2] == 0) return;
    if (frame[0] != 0x50 || frame[1] != 0x02) {
        KelTool::kelLog("回复的数据是错误的");
        return;
    }
    // The length byte comes from the peer: it must cover the frame's fixed part and what arrived.
    const int length = frame[2];
    if (length < 10 || length > size) {
        engine::log("replyDataCheck: length byte %d with %d bytes received", length, size);
        return;
    }
    if (!BleReplyMessageDataTool::getInstance()->isReplyMessageDataCheckValueRight(frame, size)) {
        // A damaged frame while nothing is awaited starts no wait: that wait would time out a
        // message already answered, or one with sends left.
        if (!needReply) return;
        // A damaged frame may have been the awaited answer, so the wait starts again from zero
        // instead of ending.
        timeOut = 0.0f;
        return;
    }
    std::vector<unsigned char> copy(frame, frame + length);
    // With nothing awaited, a valid frame is passed on without a key check.
    if (!needReply) {
        dispatch("ReceiveData", copy.data());
        return;
    }
    const int32_t key = copy[7] * 10000 + copy[9];
    // A valid frame with another key is dropped, not dispatched, and the wait starts over.
    if (key != replyCode) {
        needReply = true;
        timeOut = 0.0f;
        KelTool::kelLog("回复的编号消息不对");
        return;
    }
    engine::log("_replyCode");
    needReply = false;
    timeOut = 0.0f;
    // An entry with sends left is still at the front and would be sent again if it stayed.
    if (!queue.empty() && queue.front().record.needReply && queue.front().record.replyCode == replyCode) {
        queue.pop_front();
    }
    if (replyCode == kMainSnKey && length >= kSerialReplyLength) {
        engine::log("GetMainSnSuccess");
        std::string sn;
        for (int i = 10; i <= 15; ++i) sn += KelTool::intToString(copy[i]);
        sn += std::to_string(copy[16]);
        CommonManager::getInstance()->setMainSN(sn);
    }
    dispatch("ReceiveData", copy.data());
    // Cleared after the dispatch, so listeners can still read the answered key; zero also lets
    // update queue the next keep-alive.
    replyCode = 0;
}

void BlueDataManager::setCheckBle(bool on) {
    if (!on) {
        checkBle = false;
        return;
    }
    const VersionCode v = CommonManager::getInstance()->getSysVersion();
    const float code = static_cast<float>(v.part1) + static_cast<float>(v.part2) / 10.0f +
                       static_cast<float>(v.part3) / 100.0f + static_cast<float>(v.part4) / 1000.0f;
    engine::log("code version = %f", code);
    if (static_cast<double>(code) > 0.2) checkBle = true;
}

void BlueDataManager::stopCheckBlueOff() {
    clearQueue();
    checkBle = false;
    // If this stayed set, update would run the old wait out and raise a time-out for a message
    // that is gone.
    needReply = false;
    needRetry = false;
    sendDelay = kIdleDelay;
    timeOut = 0.0f;
    // A keep-alive awaited at the pause would otherwise hold back every keep-alive after it.
    replyType = 0;
    replyCode = 0;
}

// Marks refer to queued entries and must go with them. nextSerial_ runs on, so sendStep can tell a
// refilled queue from the one it was writing.
void BlueDataManager::clearQueue() {
    queue.clear();
    speedMark_.fill(0);
    stopMark_ = 0;
}
