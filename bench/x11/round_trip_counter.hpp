#pragma once

// Counts the requests this process sends to the X server and then waits on for a reply: each one is a
// round trip the main loop blocks on. Xlib waits in _XReply through libxcb's xcb_wait_for_reply64,
// which this binary defines in front of libxcb. (libxcb's own reply functions call it inside the
// library, out of reach; the X11 backend speaks Xlib only.)
namespace velmo::bench {

long repliesWaitedFor();

} // namespace velmo::bench
