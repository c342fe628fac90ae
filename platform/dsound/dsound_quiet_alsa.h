// Keeps the ALSA library's own error messages off standard error while SDL looks for an audio
// device. SDL's ALSA driver loads the library at run time and asks it for the default device;
// where there is no sound card, the library prints each step of its failed configuration lookup
// (eight "ALSA lib ..." lines) before SDL reports the failure, which the layer says itself in one
// line. The library's error handler is one per process: while a QuietAlsa lives it is a silent
// one, and the library's default handler is back afterwards. Without the ALSA library, nothing
// happens.
#pragma once

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
};
