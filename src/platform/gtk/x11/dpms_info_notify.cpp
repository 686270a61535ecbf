#include "platform/gtk/x11/dpms_info_notify.hpp"

// Xlibint.h for writing a request of an extension that libXext does not wrap.
#include <X11/Xlibint.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/dpmsproto.h>

namespace velmo::gtk {
namespace {

// Xlib drops a generic event of an extension that registered no converter; this one keeps what the
// filter needs to tell the event apart.
Bool toCookie(Display* display, XGenericEventCookie* cookie, xEvent* wire) {
    const auto* event = reinterpret_cast<const xGenericEvent*>(wire);
    cookie->type = event->type & 0x7F;
    cookie->serial = _XSetLastRequestRead(display, reinterpret_cast<xGenericReply*>(wire));
    cookie->send_event = (event->type & 0x80) != 0;
    cookie->display = display;
    cookie->extension = event->extension;
    cookie->evtype = event->evtype;
    cookie->cookie = 0;
    cookie->data = nullptr;
    return True;
}

} // namespace

std::optional<int> selectDpmsInfoNotify(Display* display) {
    int opcode = 0, firstEvent = 0, firstError = 0, major = 0, minor = 0;
    if (!XQueryExtension(display, DPMSExtensionName, &opcode, &firstEvent, &firstError) ||
        !DPMSGetVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return std::nullopt;
    XESetWireToEventCookie(display, opcode, toCookie);
    LockDisplay(display);
    auto* request = static_cast<xDPMSSelectInputReq*>(_XGetRequest(display, X_DPMSSelectInput, sz_xDPMSSelectInputReq));
    request->reqType = CARD8(opcode);
    request->dpmsReqType = X_DPMSSelectInput;
    request->eventMask = DPMSInfoNotifyMask;
    UnlockDisplay(display);
    if (display->synchandler) display->synchandler(display);
    return opcode;
}

bool isDpmsInfoNotify(const XEvent& event, int dpmsOpcode) {
    return event.type == GenericEvent && event.xcookie.extension == dpmsOpcode &&
           event.xcookie.evtype == DPMSInfoNotify;
}

} // namespace velmo::gtk
