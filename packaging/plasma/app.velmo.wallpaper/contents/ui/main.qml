// Plasma's desktop view paints its wallpaper over everything beneath it. This wallpaper paints nothing
// and makes the view itself see-through, so Velmo's background surface shows behind Plasma's icons.
import QtQuick 2.15
import QtQuick.Window 2.15

Item {
    function seeThrough() {
        if (Window.window)
            Window.window.color = "transparent";
    }

    Component.onCompleted: seeThrough()
    Window.onWindowChanged: seeThrough()
}
