/*
 * Checks that the same physics script ends in bit-identical body states, twice in one process and
 * once in another. scriptedRun builds a fresh engine, plays the script and returns the final
 * states as 32-bit words. For the other process the test binary starts itself with an environment
 * variable set; the initialiser of kChildRun sees it, writes its state to the named file and exits
 * before any test starts. The parent reads that file back and compares word by word.
 */
#include "physics_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bike_scene.h"

extern char** environ;

namespace tt::physics_test {
namespace {

constexpr int kSteps = 10000;
constexpr int kRespawnAt = 5000;
constexpr const char* kStateFileVariable = "TT_PHYSICS_DETERMINISM_STATE";

// Copies the raw bits so that the comparison is exact: 0.0 and -0.0 count as different, and a NaN
// with the same bits as equal.
void appendBits(std::vector<std::uint32_t>& out, Vec3 v) {
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &v[i], sizeof bits);
        out.push_back(bits);
    }
}

void appendState(std::vector<std::uint32_t>& out, const RigidBody& b) {
    const Quat q = b.node().worldRotation();
    appendBits(out, b.node().worldPosition());
    appendBits(out, Vec3(q.x, q.y, q.z));
    // Two zeros fill up the vector, so a body takes five vectors or 15 words.
    appendBits(out, Vec3(q.w, 0, 0));
    appendBits(out, b.velocity());
    appendBits(out, b.angularVelocity());
}

// The bike rides its script over the track with a crate and a ragdoll about; halfway the
// bike is destroyed and built again further on, as a respawn does.
std::vector<std::uint32_t> scriptedRun() {
    // Each run has its own engine, so nothing a previous run left behind can influence it.
    Engine engine{EngineConfig{}};
    registerPhysicsTypes(engine.types());
    engine.log().setQuiet(true);
    Scene& scene = engine.scene();
    bike_scene::buildTrack(scene);
    Node* rig = scene.createNode("rig");
    bike_scene::Bike bike = bike_scene::buildBike(scene, Vec3(0, 0.9f, 0), rig);
    bike_scene::Ragdoll doll = bike_scene::buildRagdoll(scene, Vec3(0, 1.2f, 30));
    Node* crate = scene.createNode("crate");
    crate->setWorldPosition(Vec3(0.5f, 2, 12));
    crate->add<RigidBody>()->setMass(5.0f);
    crate->add<BoxCollider>()->setSize(Vec3(0.5f, 0.5f, 0.5f));
    for (int step = 0; step < kSteps; ++step) {
        if (step == kRespawnAt) {
            // Read before the bike is destroyed, because the new one is placed relative to it.
            const Vec3 at = bike.container->worldPosition();
            scene.destroy(bike.container);
            // Destruction is otherwise put off; flushing removes the old bike before the new one
            // is built in nearly the same place.
            scene.flushDestroyed();
            // The assignment also replaces the body pointers, which would otherwise name the
            // destroyed bike in drive and in the final state.
            bike = bike_scene::buildBike(scene, Vec3(0, at.y + 0.5f, at.z - 1.4f), rig);
        }
        // The script is driven by the step number, not by a clock, so its input is the same in
        // every run.
        bike_scene::drive(bike, step);
        scene.physics().step(kStep);
    }
    std::vector<std::uint32_t> state;
    for (RigidBody* b : {bike.frame, bike.rear, bike.front}) appendState(state, *b);
    for (RigidBody* b : doll.bodies) appendState(state, *b);
    appendState(state, *crate->get<RigidBody>());
    return state;
}

// Started again with the variable set, the test binary writes one run's state and stops.
const bool kChildRun = [] {
    // This runs during static initialisation, ahead of main. In an ordinary run the variable is
    // unset and the constant is simply false.
    const char* file = std::getenv(kStateFileVariable);
    if (!file) return false;
    const auto state = scriptedRun();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size() * 4));
    std::_Exit(out ? 0 : 3);
}();

std::vector<std::uint32_t> runInAnotherProcess() {
    // mkstemp writes the final name over the X's, so this has to be a writable array.
    char path[] = "/tmp/tt-physics-state-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    ::close(fd);
    const std::string assignment = std::string(kStateFileVariable) + "=" + path;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    // The list only borrows its strings, so assignment has to live until the child is started.
    env.push_back(const_cast<char*>(assignment.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    // Excludes every test: a child that missed the variable would run nothing and leave the file
    // empty.
    char filter[] = "--gtest_filter=-*";
    char* argv[] = {self, filter, nullptr};
    pid_t pid = 0;
    std::vector<std::uint32_t> state;
    if (::posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // An empty result stands for any failure here; the caller's size check reports it.
            state.resize(bytes.size() / 4);
            std::memcpy(state.data(), bytes.data(), state.size() * 4);
        }
    }
    ::unlink(path);
    return state;
}

// Gives the length of the common start, which equals the full size when two equally long states
// agree.
std::size_t firstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

TEST(PhysicsDeterminism, SameScriptGivesBitIdenticalBodiesInOneProcessAndInTwo) {
    ASSERT_FALSE(kChildRun);
    const auto first = scriptedRun();
    const auto second = scriptedRun();
    // Three bike bodies, 15 of the ragdoll and the crate, 15 words each: 285. A reported word
    // leads back to its source: 47 = 3 × 15 + 2 is the z position of the first ragdoll body.
    ASSERT_EQ(first.size(), (3u + 15u + 1u) * 15u);
    EXPECT_EQ(firstDifference(first, second), first.size()) << "runs in one process part at word "
                                                            << firstDifference(first, second);
    const auto other = runInAnotherProcess();
    ASSERT_EQ(other.size(), first.size()) << "the second process gave no state";
    EXPECT_EQ(firstDifference(first, other), first.size()) << "the two processes part at word "
                                                           << firstDifference(first, other);
}

} // namespace
} // namespace tt::physics_test
