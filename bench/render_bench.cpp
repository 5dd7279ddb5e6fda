// Level-start work of the render model: merging a course's static props into one mesh,
// building the shapes they are made of, and the shadow outline of the bike's wheel. Run: tideline_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/mesh_binary.h"
#include "platform/render/mesh_combine.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_recipes.h"
#include "platform/render/shadow_outline.h"

namespace tt {
namespace {

std::shared_ptr<Mesh> shape(const char* name) {
    ShapeRecipe r;
    r.shape = name;
    std::string error;
    return buildMesh(r, error);
}

// A course of crates, logs and tyres placed along z, as CombineChildren hands them over.
void RenderCombineCourse(benchmark::State& state) {
    const MeshPtr meshes[] = {shape("box"), shape("cylinder"), shape("torus")};
    std::vector<MeshInstance> instances;
    for (int i = 0; i < state.range(0); ++i) {
        const Mat4 place = glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, 0.5f, 1.5f * static_cast<float>(i))),
                                       0.3f * static_cast<float>(i), Vec3(0, 1, 0));
        instances.push_back({meshes[i % 3], 0, place});
    }
    std::size_t vertices = 0;
    for (auto _ : state) {
        auto merged = combineMeshes(instances);
        vertices = merged->vertexCount();
        benchmark::DoNotOptimize(merged);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RenderCombineCourse)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void RenderBuildHeightfield(benchmark::State& state) {
    ShapeRecipe r;
    r.shape = "heightfield";
    r.size = {160, 40, 600};
    r.segments = static_cast<int>(state.range(0));
    r.rings = static_cast<int>(state.range(0));
    r.frequency = 0.012f;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(buildMesh(r, error));
}
BENCHMARK(RenderBuildHeightfield)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);


// The rear wheel, knobbly tyre and all, outlined at the cell the renderer uses; every mesh is
// outlined once, when it is first drawn.
void RenderShadowOutlineWheel(benchmark::State& state) {
    std::ifstream file(std::string(TT_SOURCE_DIR) + "/assets/meshes/wheel_rear.mesh", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    const auto wheel = readBinaryMesh(bytes, "wheel_rear", error);
    if (!wheel) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto outline = shadowOutline(*wheel, 0.04f);
        kept = 0;
        for (const auto& s : outline) kept += s.size() / 3;
        benchmark::DoNotOptimize(outline);
    }
    state.counters["triangles"] = static_cast<double>(wheel->triangleCount());
    state.counters["outline"] = static_cast<double>(kept);
}
BENCHMARK(RenderShadowOutlineWheel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tt
