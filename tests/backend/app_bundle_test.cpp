/*
 * Checks what AppBundle reads from a bundle folder on disk: values from Info.ini, images by name,
 * and the paths themselves. The tests build a temporary bundle, with or without its share/velmo
 * folder, and the last one looks at the running executable.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>

#include "glib_test_support.hpp"
#include "platform/gtk/runtime/app_bundle.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& file, int width, int height) {
    GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    // A new pixbuf's memory is not initialised, so it is filled before it is saved.
    gdk_pixbuf_fill(image, 0x40a040ff);
    ASSERT_TRUE(gdk_pixbuf_save(image, file.c_str(), "png", nullptr, nullptr));
    g_object_unref(image);
}

TEST(AppBundle, ReadsInfoValuesAndImagesFromItsResourceFolder) {
    testing::TemporaryFolder bundle;
    const fs::path resources = bundle.path() / "share" / "velmo";
    fs::create_directories(resources / "orvanes");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // AppBundle reads it.
    std::ofstream(resources / "Info.ini") << "[Bundle]\nCFBundleDisplayName=Velmo\nCFBundleShortVersionString=0.1.0\n"
                                             "CFBundleIdentifier=app.velmo.wallpaper\n";
    // Unequal sides would reveal a swapped width and height.
    writePng(resources / "LeafMark.png", 8, 6);

    const AppBundle app(bundle.path());
    EXPECT_EQ(app.bundlePath(), bundle.path());
    EXPECT_EQ(app.resourcePath(), resources);
    EXPECT_EQ(app.bundleIdentifier(), "app.velmo.wallpaper");
    EXPECT_EQ(app.name(), "Velmo");
    EXPECT_EQ(app.version(), "0.1.0");
    EXPECT_FALSE(app.objectForInfoDictionaryKey("NoSuchKey"));

    const auto image = app.imageNamed("LeafMark");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->file, resources / "LeafMark.png");
    EXPECT_EQ(image->size, (platform::Size{8, 6}));
    EXPECT_FALSE(app.imageNamed("Missing"));
}

TEST(AppBundle, WithoutAResourceFolderHasNothingButItsPath) {
    testing::TemporaryFolder bundle;
    const AppBundle app(bundle.path());
    EXPECT_EQ(app.bundlePath(), bundle.path());
    EXPECT_FALSE(app.resourcePath());
    EXPECT_FALSE(app.bundleIdentifier());
    EXPECT_FALSE(app.name());
    EXPECT_FALSE(app.version());
    EXPECT_FALSE(app.imageNamed("LeafMark"));
}

TEST(AppBundle, TheRunningBundleIsTheFolderAboveTheExecutablesFolder) {
    // For an executable /opt/app/bin/tests the expected bundle is /opt/app.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(runningBundlePath(), executable.parent_path().parent_path());
}

} // namespace
} // namespace velmo::gtk
