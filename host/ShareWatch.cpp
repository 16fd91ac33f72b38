/*
 * Compares the running scene and the list of shares with what the last poll saw and logs the
 * differences. A table holds, for each picker class, the functions that find it, read it, tell
 * whether it moves and hook its result callback, so one loop follows them all. Values are read by
 * polling, while a result is logged at the moment the hooked callback runs; both paths work on the
 * same Followed entry.
 */
#include "host/ShareWatch.h"

#include "android/JavaLayer.h"
#include "course/AgeChoice.h"
#include "course/DateChoice.h"
#include "course/DrumList.h"
#include "course/SexChoice.h"
#include "course/TimeChoice.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "host/NodeQuery.h"

namespace host {

namespace {

// A drum without a list counts as at rest. Dragging and scrolling by itself both count as moving.
bool moving(const DrumList& drum) {
    const engine::ui::ListView* list = drum.list();
    return list && (list->isDragging() || list->isAutoScrolling());
}

std::string date(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

std::string duration(int hours, int minutes) { return std::to_string(hours) + "h " + std::to_string(minutes) + "min"; }

using Report = std::function<void(const std::string&)>;

}  // namespace

// How one picker class is found, read and heard.
struct ShareWatch::Kind {
    const char* name;
    engine::Node* (*find)(engine::Node* scene);
    std::string (*value)(engine::Node* picker);
    // While this is true the value is left unread, as it is only passing through.
    bool (*moving)(engine::Node* picker);
    // Puts `report` in front of the picker's result callback.
    void (*wrap)(engine::Node* picker, Report report);
};

namespace {

// The functions of a row capture nothing, which lets them convert to plain function pointers.
// value, moving and wrap must be given a node that the same row's find returned, since their
// static_cast checks nothing.
const ShareWatch::Kind kKinds[] = {
    {"SexChoice", [](engine::Node* s) -> engine::Node* { return NodeQuery::topChild<SexChoice>(s); },
     [](engine::Node* p) { return std::to_string(static_cast<SexChoice*>(p)->getValue()); },
     [](engine::Node*) { return false; },
     [](engine::Node* p, Report report) {
         auto* picker = static_cast<SexChoice*>(p);
         // The old callback is copied into the new one before the assignment replaces it, so the
         // picker's owner must have set it by then. The report goes first, which puts the result
         // in the log ahead of anything the old callback logs; an empty old callback is skipped.
         picker->callBack = [inner = picker->callBack, report](int v) {
             report(std::to_string(v));
             if (inner) inner(v);
         };
     }},
    {"AgeChoice", [](engine::Node* s) -> engine::Node* { return NodeQuery::topChild<AgeChoice>(s); },
     [](engine::Node* p) { return std::to_string(static_cast<AgeChoice*>(p)->getValue()); },
     [](engine::Node* p) { return moving(static_cast<AgeChoice*>(p)->getDrum()); },
     [](engine::Node* p, Report report) {
         auto* picker = static_cast<AgeChoice*>(p);
         picker->callBack = [inner = picker->callBack, report](int v) {
             report(std::to_string(v));
             if (inner) inner(v);
         };
     }},
    {"DateChoice", [](engine::Node* s) -> engine::Node* { return NodeQuery::topChild<DateChoice>(s); },
     [](engine::Node* p) {
         auto* picker = static_cast<DateChoice*>(p);
         return date(picker->getYear(), picker->getMonth(), picker->getDay());
     },
     [](engine::Node* p) {
         auto* picker = static_cast<DateChoice*>(p);
         return moving(picker->getYearDrum()) || moving(picker->getMonthDrum()) || moving(picker->getDayDrum());
     },
     [](engine::Node* p, Report report) {
         auto* picker = static_cast<DateChoice*>(p);
         picker->callBack = [inner = picker->callBack, report](int y, int m, int d) {
             report(date(y, m, d));
             if (inner) inner(y, m, d);
         };
     }},
    {"TimeChoice", [](engine::Node* s) -> engine::Node* { return NodeQuery::topChild<TimeChoice>(s); },
     [](engine::Node* p) {
         auto* picker = static_cast<TimeChoice*>(p);
         return duration(picker->getHours(), picker->getMinutes());
     },
     [](engine::Node* p) {
         auto* picker = static_cast<TimeChoice*>(p);
         return moving(picker->getHoursDrum()) || moving(picker->getMinutesDrum());
     },
     [](engine::Node* p, Report report) {
         auto* picker = static_cast<TimeChoice*>(p);
         picker->callBack = [inner = picker->callBack, report](int h, int m) {
             report(duration(h, m));
             if (inner) inner(h, m);
         };
     }},
};

}  // namespace

ShareWatch::ShareWatch(EventLog& log) : log_(log) {
    for (const Kind& kind : kKinds) {
        Followed followed;
        followed.kind = &kind;
        // The list gets its full size here and must not grow later: hooked callbacks keep pointers
        // to its entries.
        pickers_.push_back(followed);
    }
    sink_ = std::make_shared<std::function<void(Followed*, const std::string&)>>(
        [this](Followed* picker, const std::string& value) {
            picker->answered = true;
            log_.add("picker", std::string(picker->kind->name) + " result " + value);
        });
}

ShareWatch::~ShareWatch() { detach(); }

void ShareWatch::attach() {
    log_.setPollHook(this, [this] { poll(); });
    attached_ = true;
}

// A second call does nothing. Callbacks already hooked still log results after this, until the
// watch is destroyed and sink_ goes with it.
void ShareWatch::detach() {
    if (!attached_) return;
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

void ShareWatch::poll() {
    followPickers();
    followShares();
}

void ShareWatch::followPickers() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    for (Followed& f : pickers_) {
        engine::Node* now = f.kind->find(scene);
        const std::string name = f.kind->name;
        if (f.open && f.node.get() != now) {
            if (!f.answered) log_.add("picker", name + " cancelled");
            f.open = false;
        }
        if (now && !f.open) {
            f.open = true;
            f.answered = false;
            f.node = now;
            // The value at opening is the base for later comparisons, so an untouched picker adds
            // no value line.
            f.value = f.kind->value(now);
            log_.add("picker", name + " opened at " + f.value);
            std::weak_ptr<std::function<void(Followed*, const std::string&)>> sink = sink_;
            Followed* self = &f;
            // A picker can outlive the watch. Once sink_ is gone, lock gives null and self, which
            // would then dangle, is not used.
            f.kind->wrap(now, [sink, self](const std::string& value) {
                if (auto told = sink.lock()) (*told)(self, value);
            });
        }
        if (!now) {
            f.node = nullptr;
            continue;
        }
        // A spin from 3 to 8 gives one line, value 8, once the drum rests; a spin that comes back
        // to 3 gives none.
        if (f.kind->moving(now)) continue;
        const std::string value = f.kind->value(now);
        if (value != f.value) {
            f.value = value;
            log_.add("picker", name + " value " + value);
        }
    }
}

void ShareWatch::followShares() {
    const auto& shares = android::JavaLayer::getInstance()->shareSDKUtils().shares();
    // published_ runs parallel to shares by index. A list that got shorter is not the old one
    // continued, so its entries are all told again from the first.
    if (shares.size() < published_.size()) published_.clear();
    for (size_t i = 0; i < shares.size(); ++i) {
        const auto& share = shares[i];
        const std::string target = "target " + std::to_string(share.second);
        if (i >= published_.size()) {
            log_.add("share", target + ": " + share.text);
            published_.push_back("");
        }
        // A new share starts with an empty state, so nothing more is told while publish is empty.
        // Pending is passed over without being stored, so the state that follows it is compared
        // with the one told before.
        if (share.publish == published_[i] || share.publish == "pending") continue;
        published_[i] = share.publish;
        // Only the failed form needs the word publish in front; the other texts read on directly
        // after the target.
        const bool failed = share.publish.compare(0, 7, "failed ") == 0;
        log_.add("share", target + (failed ? " publish " : " ") + share.publish);
    }
}

}  // namespace host
