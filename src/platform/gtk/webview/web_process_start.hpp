#pragma once

namespace velmo::gtk {

// Whether WebKit may be starting a web process for a view: from the moment the view asks for a page
// until WebKit has committed that page, failed it or reported its process gone. The web-process
// handshake stand-in (web_process_handshake.cpp) answers only while some view expects a start.
class WebProcessStart {
public:
    WebProcessStart() = default;
    ~WebProcessStart() { settle(); }
    WebProcessStart(const WebProcessStart&) = delete;
    WebProcessStart& operator=(const WebProcessStart&) = delete;

    void expect();
    void settle();

private:
    bool expecting_ = false;
};

// Any thread: whether some view expects a web process to start.
bool webProcessStarting();

// Said by the stand-in when it has answered for a web process that died at start; taken once by the
// view that then reports its process gone, which logs it.
void noteStandInAnswered();
bool takeStandInAnswered();

} // namespace velmo::gtk
