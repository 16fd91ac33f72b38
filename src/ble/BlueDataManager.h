#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ble/BleData.h"
#include "engine/base/Ref.h"

// The send queue to the robot's controller: one message at a time, reply matching, time-outs,
// retries and the keep-alive. Stepped once per frame by the engine scheduler. Main thread only.
class BlueDataManager : public engine::Ref {
public:
    static BlueDataManager* getInstance();

    virtual void update(float dt);
    virtual bool getNeedReply() const { return needReply; }
    virtual bool getNeedRetry() const { return needRetry; }
    virtual float getSendDelay() const { return sendDelay; }
    virtual float getTimeOut() const { return timeOut; }
    virtual float getMaxTimeOut() const { return maxTimeOut; }
    virtual int32_t getReplyType() const { return replyType; }
    virtual int32_t getReplyCode() const { return replyCode; }

    // Message builders, one per message of the controller's table.
    void reset();
    void query();
    void setId(int id, const unsigned char* identity);  // identity: 7 bytes
    void getColor(int id);
    void finishSet();
    void setColor(int id, int a, int b);
    void getMainSN();
    void getMainVersion();
    void getDeviceVersion(int id);
    void resetMain();
    void resetDevice(int id);
    void checkDeviceOff(int id);
    void checkBleConnect();
    // The two-byte raw speed message for `channel`. A speed other than 0 takes the place of the
    // channel's queued one, where it stands, unless a stop (0 on any channel) is queued behind
    // that one; a stop is always appended. So held handles keep at most one speed each in the
    // queue and stops go out in the order they were asked for.
    void sendScrathData(int channel, int value);

    // A received frame of `size` bytes (frame[size] may be read by nobody).
    void replyDataCheck(unsigned char* frame, int size);
    // Off, or on when the controller firmware is newer than 0.2.
    void setCheckBle(bool on);
    bool getCheckBle() const { return checkBle; }
    // Queue emptied, keep-alive off, wait ended, nothing awaited any more.
    void stopCheckBlueOff();

    size_t getQueueSize() const { return queue.size(); }
    // A copy of the queued records, front first.
    std::vector<BleData> getQueue() const;

private:
    // Speed channels that fit the message's first byte; only these coalesce.
    static constexpr int kSpeedChannels = 16;

    struct Entry {
        uint64_t serial;  // tells whether the front is still the record being written
        BleData record;
        int speedChannel = -1;  // a non-zero speed's channel, else -1
    };

    BlueDataManager();

    void enqueue(BleData record, int speedChannel = -1);
    // The queued entry of that serial, or null once it has left the queue.
    Entry* queued(uint64_t serial);
    void addFrame(unsigned char target, unsigned char subject, unsigned char group, unsigned char command,
                  const std::vector<unsigned char>& payload, int32_t retry, float delay, int32_t replyCode,
                  int32_t replyType);
    void sendStep();
    void checkTimeOut(float dt);
    void clearQueue();
    void raiseTimeOut();

    bool checkBle = false;
    bool needReply = false;
    bool needRetry = false;
    float sendDelay = 0.0f;
    float timeOut = 0.0f;
    float maxTimeOut = 0.3f;
    int32_t replyType = 0;
    int32_t replyCode = 0;
    std::deque<Entry> queue;
    uint64_t nextSerial_ = 0;
    // Serial + 1 of each channel's queued non-zero speed and of the newest queued stop; 0 for
    // none. Serials grow along the queue, so "a stop behind it" is a comparison.
    std::array<uint64_t, kSpeedChannels> speedMark_{};
    uint64_t stopMark_ = 0;
};
