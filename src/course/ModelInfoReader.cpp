/*
 * Parses the XML, walks the root's children once and fills a fresh model data object. Each "item"
 * becomes a model entry, and each "stepAll" goes through its own StepsReader, which first collects
 * steps and positions and then derives the camera values. Everything is built in local objects and
 * handed over at the very end, so a refusal halfway leaves the caller's values untouched and drops
 * the partial data.
 */
#include "course/ModelInfoReader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "course/ModelTextForms.h"

namespace {

using tinyxml2::XMLElement;

// GetText gives null for an element without text; the empty string keeps the std::string
// assignments and the parsing valid.
const char* textOf(const XMLElement* e) {
    const char* text = e->GetText();
    return text ? text : "";
}

bool named(const XMLElement* e, const char* name) { return std::strcmp(e->Name(), name) == 0; }

std::string tooMany(const char* what) {
    return std::string("more than ") + std::to_string(ModelInfoReader::kMaxEntries) + " " + what;
}

// Converting a double beyond float range is undefined, so the value is held to the largest finite
// float first.
float toFloat(double v) { return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))); }

// One stepAll element: its steps, and the derived values from its own parts.
class StepsReader {
public:
    StepsReader(MyModelData& data, size_t& totalSteps) : data_(data), totalSteps_(totalSteps) {}

    bool read(const XMLElement* stepAll, std::string& reason) {
        for (const XMLElement* s = stepAll->FirstChildElement(); s; s = s->NextSiblingElement()) {
            // Counted through the caller's reference, so the limit covers all stepAll elements of
            // the file together, while stepCount_ counts this element's steps. The check comes
            // before the step is allocated.
            if (++totalSteps_ > ModelInfoReader::kMaxEntries) {
                reason = tooMany("steps");
                return false;
            }
            auto step = std::make_unique<StepData>();
            step->setTips("");
            // Each child element counts as a step, whatever its name.
            ++stepCount_;
            if (!readStep(s, *step, reason)) return false;
            data_.VectorStepAllPush(std::move(step));
        }
        return true;
    }

    // Call after read(), since the centre is the mean of all end positions and the distances are
    // measured from it. Without an end position the centre passed in stays. With the centre at the
    // origin, minDistanceZ 7.62 and a start at (3, 4, 0), the distance is 5 + 7.62 = 12.62;
    // maxDistanceZ is raised to it if smaller and is not lowered here.
    void derive(ModelInfoReader::Derived& derived) const {
        if (endCount_ > 0) {
            derived.centre = engine::Vec3(toFloat(sum_[0] / endCount_), toFloat(sum_[1] / endCount_),
                                          toFloat(sum_[2] / endCount_));
        }
        const engine::Vec3 c = derived.centre;
        for (const engine::Vec3& p : starts_) {
            const double dx = double(p.x) - c.x, dy = double(p.y) - c.y, dz = double(p.z) - c.z;
            const float distance = toFloat(std::sqrt(dx * dx + dy * dy + dz * dz) + derived.minDistanceZ);
            if (distance > derived.maxDistanceZ) derived.maxDistanceZ = distance;
        }
        data_.setStepCount(stepCount_);
        derived.totalIndex = stepCount_;
    }

private:
    // The order of the elements carries the structure: modelTypeName opens a part, the value
    // elements after it fill that part, and rotation2 stores it. Values met while no part is open
    // are ignored.
    bool readStep(const XMLElement* s, StepData& step, std::string& reason) {
        std::unique_ptr<StructStep> open;
        size_t names = 0;
        for (const XMLElement* e = s->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* text = textOf(e);
            if (named(e, "modelTypeName")) {
                // An open part that never got its end rotation is dropped here.
                open = std::make_unique<StructStep>();
                open->modelTypeName = text;
            } else if (named(e, "display") || named(e, "show")) {
                const std::string list(text);
                // Counted before splitting, so a huge list is refused without being built. Both
                // lists share the limit: 6000 display names and 5000 show names make 11000, which
                // is refused.
                names += ModelTextForms::pieceCount(list, ",");
                if (names > ModelInfoReader::kMaxEntries) {
                    reason = tooMany("names in a step");
                    return false;
                }
                ModelTextForms::split(list, named(e, "display") ? step.getVectorDisplayModel() : step.getVectorShowModel(), ",");
            } else if (named(e, "cPos")) {
                step.setCPos(ModelTextForms::vector(text));
            } else if (named(e, "tips")) {
                if (e->GetText()) step.setTips(text);
            } else if (open) {
                if (!readValue(e, text, open, step, reason)) return false;
            }
        }
        return true;
    }

    // A value element of the open part; `rotation2` closes it.
    bool readValue(const XMLElement* e, const char* text, std::unique_ptr<StructStep>& open, StepData& step,
                   std::string& reason) {
        if (named(e, "pos1")) {
            open->pos1 = text;
            // The part keeps the text as written, while the derived values use the scene's frame:
            // "(1,2,3)" counts as (1, 2, -3). The position counts as soon as it is read, even if
            // the part is never closed.
            starts_.push_back(ModelTextForms::scenePosition(ModelTextForms::vector(text)));
        } else if (named(e, "scale1")) {
            open->scale1 = text;
        } else if (named(e, "rotation1")) {
            open->rotation1 = text;
        } else if (named(e, "pos2")) {
            open->pos2 = text;
            const engine::Vec3 p = ModelTextForms::scenePosition(ModelTextForms::vector(text));
            sum_[0] += p.x;
            sum_[1] += p.y;
            sum_[2] += p.z;
            ++endCount_;
        } else if (named(e, "scale2")) {
            open->scale2 = text;
        } else if (named(e, "rotation2")) {
            open->rotation2 = text;
            if (step.getVectorStep().size() >= ModelInfoReader::kMaxEntries) {
                reason = tooMany("parts in a step");
                return false;
            }
            // The move leaves `open` null, which is what closes the part: later values are skipped
            // until the next modelTypeName.
            step.VectorStepPush(std::move(open));
        }
        return true;
    }

    MyModelData& data_;
    size_t& totalSteps_;
    int stepCount_ = 0;
    // Start positions wait here because their distances need the final centre.
    std::vector<engine::Vec3> starts_;
    // In double: a sum of float positions can pass float range.
    double sum_[3] = {0, 0, 0};
    int endCount_ = 0;
};

}  // namespace

ModelInfoReader::Result ModelInfoReader::read(const char* bytes, size_t size, Derived& derived) {
    Result result;
    if (size > kMaxBytes) {
        result.reason = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes, size) != tinyxml2::XML_SUCCESS) {
        const char* detail = document.ErrorStr();
        result.reason = detail ? detail : document.ErrorName();
        return result;
    }
    auto data = std::make_unique<MyModelData>();
    // A working copy: distances start from the caller's present values, and a refusal simply
    // discards it.
    Derived next = derived;
    size_t items = 0;
    size_t steps = 0;
    bool sawSteps = false;
    const XMLElement* root = document.FirstChildElement();
    // A document without a root element is not refused here: the loop does not run and the result
    // is empty data with a total of 0.
    for (const XMLElement* child = root ? root->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (named(child, "item")) {
            if (++items > kMaxEntries) {
                result.reason = tooMany("items");
                return result;
            }
            auto model = std::make_unique<StructModelAll>();
            for (const XMLElement* e = child->FirstChildElement(); e; e = e->NextSiblingElement()) {
                if (named(e, "modelTypeName")) model->modelTypeName = textOf(e);
                else if (named(e, "modelFileName")) model->modelFileName = textOf(e);
                else if (named(e, "color")) model->color = textOf(e);
                else if (named(e, "colorID")) model->colorID = textOf(e);
            }
            // Built after the loop, so the child elements may come in any order. File name "a"
            // with colour ID "12" gives "a12"; `color` plays no part in it.
            model->key = model->modelFileName + model->colorID;
            data->VectorModelAllPush(std::move(model));
        } else if (named(child, "stepAll")) {
            StepsReader reader(*data, steps);
            if (!reader.read(child, result.reason)) return result;
            reader.derive(next);
            sawSteps = true;
        }
    }
    // The total never counts steps the new data lacks.
    if (!sawSteps) next.totalIndex = 0;
    derived = next;
    result.data = std::move(data);
    return result;
}
