// When the digest library cannot allocate, no pack can be named: the request is not found and the
// program goes on, naming packs again once memory is back. A binary of its own, because the library
// takes allocation functions only before its first allocation.

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <atomic>
#include <cstdlib>

#include "assets/orvane_scheme_handler.hpp"
#include "assets/pack_name.hpp"
#include "fake/fake_platform.hpp"
#include "scheme_fixture.hpp"

namespace velmo {
namespace {

std::atomic<bool> outOfMemory{false};

void* libraryMalloc(std::size_t size, const char*, int) { return outOfMemory ? nullptr : std::malloc(size); }
void* libraryRealloc(void* memory, std::size_t size, const char*, int) {
    return outOfMemory ? nullptr : std::realloc(memory, size);
}
void libraryFree(void* memory, const char*, int) { std::free(memory); }

const bool installed = CRYPTO_set_mem_functions(libraryMalloc, libraryRealloc, libraryFree) == 1;

constexpr std::string_view entryPack = "ac97c35d7d07f8e90888aba970e1c55f0efa8816932bda6a205ac281751ddb09.pack";

TEST(PackNameOutOfMemory, NoNameMeansNotFoundAndNamingResumes) {
    ASSERT_TRUE(installed);
    // The library's own set-up crashes when it cannot allocate, so memory runs out only once it is
    // in use, when each digest still allocates its context.
    EXPECT_EQ(packFileName("tessary/index.html"), entryPack);
    outOfMemory = true;
    EXPECT_EQ(packFileName("tessary/index.html"), std::nullopt);
    outOfMemory = false;
    EXPECT_EQ(packFileName("tessary/index.html"), entryPack);

    fake::FakePlatform fake;
    fake.bundle.resources = fake.folders.root / "share";
    test::writeFile(fake.folders.root / "share" / "orvanes" / std::string(entryPack), test::packedForm("<html>"));
    OrvaneSchemeHandler handler(fake.bundle);
    const auto serve = [&] {
        test::RecordingTask task("orvane://app/tessary/index.html");
        handler.startURLSchemeTask(task);
        return task;
    };

    outOfMemory = true;
    const auto refused = serve();
    outOfMemory = false;
    EXPECT_EQ(refused.status(), 404);
    EXPECT_EQ(refused.text(), "Not found");

    const auto served = serve();
    EXPECT_EQ(served.status(), 200);
    EXPECT_EQ(served.text(), "<html>");
}

} // namespace
} // namespace velmo
