// Level-start work of the render model: merging a course's static props into one mesh, and
// building the shapes they are made of. Run: tideline_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_combine.h"
#include "platform/render/mesh_recipes.h"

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

} // namespace
} // namespace tt
