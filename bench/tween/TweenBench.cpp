// Cost of advancing many tweens and sequences per frame, as a busy UI would.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Steps a TweenManager by a fixed sixtieth of a second and reports throughput per animation. Two
// benchmarks fill the manager before timing starts and loop their animations endlessly, so each
// pass advances the same load; the third also times creation and completion.
constexpr double kFrame = 1.0 / 60;

void BM_UpdateFloatTweens(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  // Sized once and not resized afterwards, because the tweens keep raw pointers to its elements.
  std::vector<float> values(count);
  TweenManager tweens;
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    tweens.Play(Tween::To(
                    TweenTarget(v), [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0)
                    .SetLoops(-1, LoopType::Yoyo));
  }
  for (auto _ : state) {
    tweens.Update(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(100)->Arg(1000)->Arg(10000);

void BM_UpdateSequences(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Vec3> values(count);
  TweenManager tweens;
  for (std::size_t i = 0; i < count; ++i) {
    Vec3* v = &values[i];
    auto get = [v] { return *v; };
    auto set = [v](const Vec3& x) { *v = x; };
    // One cycle lasts 0.3 + 0.2 + 0.7 = 1.2 s, or 72 updates, so a long run averages over the
    // tween, the pause, the path and the callback.
    tweens.Play(Sequence()
                    .Append(Tween::To(TweenTarget(v), get, set, Vec3::One(), 0.3))
                    .AppendInterval(0.2)
                    .Append(Tween::Path(TweenTarget(v), get, set, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.7,
                                        PathType::CatmullRom, 10))
                    .AppendCallback([] {})
                    .SetLoops(-1));
  }
  for (auto _ : state) {
    tweens.Update(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  // An item is a whole sequence, not one of its steps.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_UpdateSequences)->Arg(100)->Arg(1000);

// Play, run to the end and sweep: the churn of short one-shot UI tweens.
void BM_PlayAndFinish(benchmark::State& state) {
  float value = 0;
  TweenManager tweens;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      tweens.Play(Tween::To(
          TweenTarget(&value), [&] { return value; }, [&](const float& x) { value = x; }, 1.0f, kFrame));
    // The tweens last exactly this step, so one update ends all 100; longer ones would pile up
    // across passes.
    tweens.Update(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PlayAndFinish);

}  // namespace
