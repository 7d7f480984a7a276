/*
 * Init stores the range and starts the clock; Update derives the fill from elapsed time, so the
 * frame rate changes the smoothness but hardly the duration.
 */
#include "core/FillAmount_animator.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void FillAmount_animator::Init(engine::ui::Image& image, float start, float end) {
    image.SetFillAmount(start);
    image_ = &image;
    start_ = start;
    end_ = end;
    elapsed_ = 0;
    running_ = true;
}

void FillAmount_animator::Stop() {
    running_ = false;
    engine::Destroy(*this);
}

void FillAmount_animator::Update() {
    if (!running_) return;
    if (!image_) {
        Stop();
        return;
    }
    if (elapsed_ >= kDuration) {
        image_->SetFillAmount(end_);
        Stop();
        return;
    }
    elapsed_ += static_cast<float>(engine::Time::deltaTime());
    const float u = 1 - elapsed_ / kDuration;
    // Halfway, at 0.75 s, u is 0.5 and k is 0.875, so a move from 0.2 to 1.0 has reached 0.9. Once
    // elapsed_ passes the duration u turns negative and the clamp holds k at 1.
    const float k = std::clamp(1 - u * u * u, 0.0f, 1.0f);
    image_->SetFillAmount(start_ + (end_ - start_) * k);
}

}  // namespace qm
