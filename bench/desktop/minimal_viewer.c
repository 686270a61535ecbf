/* The least a WebKitGTK program needs to show the scene full screen: the yardstick that Velmo's
 * start-up time and memory are compared against. It serves the scene's plain files (no packs, no
 * decompression) on a private scheme, because fetch() on file:// URLs gives status 0, which the
 * scene takes for a failed load. Prints "load-finished" when the page has loaded, and each title the
 * page sets as "title TITLE" (the floor page of the scene benchmark counts its frames there).
 *
 * usage: minimal_viewer SCENE_FOLDER PAGE   e.g. minimal_viewer scene "tessary/index.html?app=1&view=shot" */
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char* scene_folder;
static const char* scene_prefix; /* the folder with a trailing "/" */

static const char* mime_type(const char* path) {
    static const char* const table[][2] = {
        {".html", "text/html"},        {".mjs", "text/javascript"},   {".js", "text/javascript"},
        {".json", "application/json"}, {".png", "image/png"},         {".svg", "image/svg+xml"},
        {".wasm", "application/wasm"}, {".glb", "model/gltf-binary"},
    };
    const char* dot = strrchr(path, '.');
    for (size_t i = 0; dot && i < G_N_ELEMENTS(table); ++i)
        if (g_ascii_strcasecmp(dot, table[i][0]) == 0) return table[i][1];
    return "application/octet-stream";
}

static void serve(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    /* plain://scene/<path>: the path below the scene folder; ".." never leaves it (g_canonicalize). */
    gchar* relative = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), NULL);
    gchar* file = g_canonicalize_filename(relative ? relative + 1 : "", scene_folder);
    gchar* contents = NULL;
    gsize length = 0;
    GError* error = NULL;
    if (!g_str_has_prefix(file, scene_prefix) || !g_file_get_contents(file, &contents, &length, &error)) {
        if (!error) error = g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_ACCES, "outside the scene");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
    } else {
        GInputStream* stream = g_memory_input_stream_new_from_data(contents, (gssize)length, g_free);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, (gint64)length);
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_replace(headers, "Access-Control-Allow-Origin", "*");
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_response_set_content_type(response, mime_type(file));
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
    }
    g_free(file);
    g_free(relative);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    (void)view;
    (void)data;
    if (event == WEBKIT_LOAD_FINISHED) {
        printf("load-finished\n");
        fflush(stdout);
    }
}

static void on_title_changed(WebKitWebView* view, GParamSpec* property, gpointer data) {
    (void)property;
    (void)data;
    printf("title %s\n", webkit_web_view_get_title(view));
    fflush(stdout);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 3) {
        fprintf(stderr, "usage: minimal_viewer SCENE_FOLDER PAGE\n");
        return 2;
    }
    scene_folder = g_canonicalize_filename(argv[1], NULL);
    scene_prefix = g_strconcat(scene_folder, "/", NULL);
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), area.width, area.height);
    gtk_window_move(GTK_WINDOW(window), area.x, area.y);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "plain", serve, NULL, NULL);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(view, "notify::title", G_CALLBACK(on_title_changed), NULL);
    gtk_container_add(GTK_CONTAINER(window), view);

    gchar* uri = g_strconcat("plain://scene/", argv[2], NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    g_free(uri);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
