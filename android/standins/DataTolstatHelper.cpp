/*
 * Turns five analytics calls into Event records in one list, in call order, for later inspection.
 * Each handler stores its own Java method name as the kind. Fields a method has no argument for
 * stay empty or 0, so a count event and a calculate event with value 0 differ only by kind.
 */
#include "android/standins/DataTolstatHelper.h"

namespace android {

DataTolstatHelper::DataTolstatHelper() : JavaStandIn("common/DataTolstatHelper") {}

void DataTolstatHelper::install(JavaRegistry& r) {
    add(r, "recordPage", "(Ljava/lang/String;)V", [this](const Args& a) {
        events_.push_back({"recordPage", a.at(0).asString(), "", 0});
        return JavaValue();
    });
    add(r, "recordCountEvent", "(Ljava/lang/String;)V", [this](const Args& a) {
        events_.push_back({"recordCountEvent", a.at(0).asString(), "", 0});
        return JavaValue();
    });
    add(r, "recordCalculateEvent", "(Ljava/lang/String;I)V", [this](const Args& a) {
        events_.push_back({"recordCalculateEvent", a.at(0).asString(), "", a.at(1).asInt()});
        return JavaValue();
    });
    add(r, "recordPropertyStringEvent", "(Ljava/lang/String;Ljava/lang/String;)V", [this](const Args& a) {
        events_.push_back({"recordPropertyStringEvent", a.at(0).asString(), a.at(1).asString(), 0});
        return JavaValue();
    });
    add(r, "recordPropertyIntEvent", "(Ljava/lang/String;I)V", [this](const Args& a) {
        events_.push_back({"recordPropertyIntEvent", a.at(0).asString(), "", a.at(1).asInt()});
        return JavaValue();
    });
}

size_t DataTolstatHelper::count(const std::string& kind, const std::string& name) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise: two recordPage events "home" and one
    // "shop" give 2 for "recordPage" and "home". Property and value are ignored.
    for (const Event& e : events_) n += e.kind == kind && e.name == name;
    return n;
}

}  // namespace android
