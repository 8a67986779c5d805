/*
 * Turns the device's requests into synthesiser calls: Render moves its own clock toward the lagged
 * time, hands over the queue's new events, then renders and advances by the samples produced.
 * Until Start has given it a queue, the output is silence.
 */
#include "hosts/ToneRenderer.h"

#include <cmath>

namespace {

constexpr double kResyncSeconds = 0.03;  // further off than this: jump to the clock
constexpr double kNudge = 0.05;          // part of a smaller error taken up per buffer

}  // namespace

ToneRenderer::ToneRenderer(int sampleRate, double lagSeconds)
    : lagSeconds_(lagSeconds), synth_(sampleRate) {}

void ToneRenderer::Start(const ToneQueue& queue) {
  queue_ = &queue;
  synth_.Reset();
  next_ = queue.EventCount();
  started_ = false;
}

void ToneRenderer::Render(double now, float* out, std::size_t count) {
  const double target = now - lagSeconds_;
  if (!started_ || std::abs(renderTime_ - target) > kResyncSeconds) {
    renderTime_ = target;
    started_ = true;
  } else {
    // When the target is 0.02 s ahead, this call moves only 0.001 s toward it.
    renderTime_ += (target - renderTime_) * kNudge;
  }
  if (queue_ != nullptr) {
    fresh_.clear();
    next_ = queue_->TakeEvents(next_, fresh_);
    for (const ToneEvent& e : fresh_) synth_.Add(e);
  }
  synth_.Render(renderTime_, out, count);
  renderTime_ += static_cast<double>(count) / synth_.SampleRate();
}
