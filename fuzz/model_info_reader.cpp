// Build-instruction files come in downloaded packages: any bytes must be read or refused, and what
// is read must give finite derived values and poses whose text forms read finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "course/ModelInfoReader.h"
#include "course/ModelTextForms.h"

namespace {

void requireFinite(float value) {
    if (!std::isfinite(value)) std::abort();
}

void requireFinite(const engine::Vec3& v) {
    requireFinite(v.x);
    requireFinite(v.y);
    requireFinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ModelInfoReader::Derived derived;
    ModelInfoReader::Result result = ModelInfoReader::read(reinterpret_cast<const char*>(data), size, derived);
    requireFinite(derived.centre);
    requireFinite(derived.maxDistanceZ);
    requireFinite(derived.minDistanceZ);
    if (!result.data) return 0;
    if (derived.totalIndex != static_cast<int>(result.data->getVectorStepAll().size())) std::abort();
    for (const auto& model : result.data->getVectorModelAll()) ModelTextForms::color(model->color);
    for (const auto& step : result.data->getVectorStepAll()) {
        requireFinite(step->getCpos());
        for (const auto& part : step->getVectorStep()) {
            requireFinite(ModelTextForms::vector(part->pos1));
            requireFinite(ModelTextForms::vector(part->scale2));
            const engine::Quaternion q = ModelTextForms::quaternion(part->rotation2);
            requireFinite(q.x + q.y + q.z + q.w);
        }
    }
    return 0;
}
