#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "ble/ReplyTimeOutType.h"
#include "core/DeviceInfo.h"
#include "engine/base/Device.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/ui/Button.h"
#include "platform/AudioService.h"
#include "platform/NativeHandlers.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementImage.h"
#include "src/programming/CanvasFixture.h"

// Programs run headless: canvas blocks linked into trees, the Java stand-ins answering the sensor
// levels and speech, the controller's tick driven by hand. Play-sound blocks with their own sound
// ids leave a trace of what ran, in order.
class RunFixture : public CanvasFixture {
public:
    struct Speed {
        int channel;
        int code;
        bool operator==(const Speed& o) const { return channel == o.channel && code == o.code; }
        // Readable failure messages for lists of speed messages.
        friend std::ostream& operator<<(std::ostream& out, const Speed& s) {
            return out << "(" << s.channel << ", " << s.code << ")";
        }
    };

protected:
    void SetUp() override {
        android::JavaLayer::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        CanvasFixture::SetUp();
        registerNativeHandlers();
        engine::Device::getInstance()->reset();
    }
    void TearDown() override {
        CanvasFixture::TearDown();
        engine::Device::getInstance()->reset();
        android::NativeCallbacks::getInstance()->clear();
        android::JavaLayer::getInstance()->reset();
    }

    static ElementOperation* op() { return ElementOperation::getInstance(); }
    static android::JavaLayer& java() { return *android::JavaLayer::getInstance(); }

    // n ticks of the controller with dt.
    static void tick(int n = 1, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) op()->myupdate(dt);
    }

    // Links: b below a, a value into the first (second) slot, a chain into a mouth piece.
    template <class Block>
    static Block* below(ElementUnit* a, Block* b) {
        a->addChildrenElement(b);
        return b;
    }
    static void slot(ElementUnit* owner, ElementUnit* value) { owner->addChildrenElement(value); }
    static void slot2(ElementUnit* owner, ElementUnit* value) { owner->addChildrenCentr2(value); }
    static void mouth(ElementUnit* owner, size_t piece, ElementUnit* head) {
        ElementImage* image = owner->getImages()[piece].get();
        image->setChildrenElement(head);
        image->setCruElement(owner);
        head->setElementParent(owner);
        head->setAnnexImage(image);
    }
    // The first mouth piece of a C-shaped block (the header's bar for repeat and if).
    static size_t mouthPiece(ElementUnit* owner, size_t nth = 0) {
        const auto& images = owner->getImages();
        for (size_t i = 0; i < images.size(); ++i) {
            if (images[i]->getIsGroupImage() && nth-- == 0) return i;
        }
        return images.size();
    }

    static engine::ui::Button* button(ElementUnit* b, const std::string& node) {
        return b->getActor() ? b->getActor()->getParameterButton(node) : nullptr;
    }
    static void setTitle(ElementUnit* b, const std::string& node, const std::string& text) {
        if (engine::ui::Button* bt = button(b, node)) bt->setTitleText(text);
    }
    static void setTag(ElementUnit* b, const std::string& node, int tag) {
        if (engine::ui::Button* bt = button(b, node)) bt->setTag(tag);
    }

    // The link fully connected, as the Java callbacks report it.
    static void linkUp() {
        BlueService* service = BlueService::getInstance();
        BlueService::installNativeMethods();
        service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
        service->didDiscoverCharacteristicsForService(1);
        service->didDiscoverCharacteristicsForService(2);
    }
    // Modules listed with these colours, ids from 1.
    static void modules(const std::vector<int>& colours) {
        std::vector<DeviceInfo> list;
        for (size_t i = 0; i < colours.size(); ++i) {
            DeviceInfo d;
            d.id = static_cast<int32_t>(i + 1);
            d.colorId = colours[i];
            d.type = 17091;
            list.push_back(d);
        }
        CommonManager::getInstance()->setDeviceList(list);
    }
    // The raw speed messages waiting in the send queue, decoded.
    static std::vector<Speed> queuedSpeeds() {
        std::vector<Speed> out;
        for (const BleData& m : BlueDataManager::getInstance()->getQueue()) {
            if (m.replyType != REPLY_SCRATCH || m.data.size() < 2) continue;
            out.push_back({(m.data[0] >> 3) & 0x0F, ((m.data[0] & 0x07) << 7) | m.data[1]});
        }
        return out;
    }

    // Blocks that leave a trace: play sound `id` when they act.
    ElementNormal* sound(int id) {
        ElementNormal* b = canvasBlock(ELEMENT_PLAY_SOUND);
        b->getActor()->setColorIndex(id);
        return b;
    }
    ElementNormal* number(int value) {
        ElementNormal* b = canvasBlock(ELEMENT_NUMBER);
        setTitle(b, "FileNode_1", std::to_string(value));
        return b;
    }
    ElementNormal* wait(const std::string& seconds) {
        ElementNormal* b = canvasBlock(ELEMENT_WAIT);
        setTitle(b, "vacancy_input", seconds);
        return b;
    }
    // The sound ids played so far, in order.
    static std::vector<int> played() {
        std::vector<int> ids;
        for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect)) {
            int id = 0;
            if (std::sscanf(call.file.c_str(), "music/sound_%d.wav", &id) == 1) ids.push_back(id);
        }
        return ids;
    }
};
