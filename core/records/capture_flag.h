#pragma once
// Whether a capture runs in the program. Every capture runs its loop on the
// user-interface thread and processes events inside it, so a second capture
// started from another window would run nested in the first; the one flag lets
// a capture see that another one runs, and the drawings show whether the frames
// they draw are live. The program makes one flag and hands it to whatever
// captures; a capture raises it when it starts and lowers it when it stops, and
// only the capture that raised it can lower it.

namespace quarn {

class CaptureFlag {
public:
    bool isRaised() const { return holder_ != nullptr; }

    // Raises the flag for `capture` (any address that names it); false, with
    // nothing changed, while another capture holds it.
    bool raise(const void* capture);
    // Lowers the flag when `capture` holds it; otherwise nothing changes.
    void lower(const void* capture);

private:
    const void* holder_ = nullptr;
};

}  // namespace quarn
