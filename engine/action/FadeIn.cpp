/*
 * Builds fades to full opacity; the reverse is a FadeOut, which ends at 0 whatever opacity this
 * fade began from.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

}  // namespace engine
