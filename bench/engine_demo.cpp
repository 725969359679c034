// Frame cost of the engine's demo scene drawn offscreen at the two reference sizes: the median of
// 600 frames (world step with rendering and the interface, finished on the GPU) and the draw calls
// per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UITypes.h"

namespace {

void DemoFrames(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  // Declared before world, so it is destroyed after it: the context still exists while the world
  // is torn down.
  auto ctx = sw::OffscreenContext::Create(width, height, &error);
  if (!ctx) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  sw::RegisterRenderTypes();
  sw::RegisterUITypes();
  sw::RegisterAudioTypes();
  sw::World world;
  world.MakeCurrent();
  ctx->Attach(world);
  sw::LoadedObjects loaded =
      sw::LoadSceneFile(world, sw::Assets::DataPath("scenes/engine_demo.json"));
  world.AwakeObjects(loaded.roots);
  // Half a second of simulated time runs untimed, so one-off first-frame costs stay out of the
  // samples; glFinish then drains queued GPU work that the first timed frame would otherwise wait
  // for.
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
  glFinish();

  std::vector<double> ms;
  ms.reserve(600);
  double drawCalls = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      world.Step(1.0f / 60);
      // Blocks until the GPU has finished the frame; without it the clock would mostly see
      // commands being queued.
      glFinish();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      // Read after the sample is taken, so the lookup is not timed.
      drawCalls += world.Get<sw::Renderer>().stats().drawCalls;
    }
  }
  std::sort(ms.begin(), ms.end());
  // Indexing needs the sorted order: with 600 samples the median is ms[300] and the 95th
  // percentile ms[570].
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["draw_calls"] = drawCalls / double(ms.size());
  world.Get<sw::Renderer>().DetachContext();
}

}  // namespace

// One iteration already holds 600 frames, so the time reported is for the whole batch and the
// counters carry the per-frame figures.
BENCHMARK(DemoFrames)
    ->Args({800, 480})
    ->Args({1280, 720})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
