// The leaks the leak checker passes over in the test programs: what Qt,
// fontconfig and the X libraries keep for the life of the process.
//
// A suppression drops a leak when any frame of its allocation stack matches it,
// so a library that calls our code (Qt's signals and events, glib's main loop)
// is never named whole: that would hide every leak of ours made in a slot or an
// event handler. Its entries name the library function that allocates what it
// keeps. Libraries that never call back into our code may be named whole.
extern "C" const char* __lsan_default_suppressions() {
    return
        // The offscreen platform's screen, made at the application's start, is
        // never freed; its plugin carries no symbols to name a function by, and
        // calls no code of ours.
        "leak:libqoffscreen\n"
        "leak:QScreen::QScreen\n"
        "leak:QPlatformScreen::QPlatformScreen\n"
        "leak:QWindowSystemInterface::handleScreenAdded\n"
        "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
        // The private part of a QObject leaked with its owner: a leak of ours is
        // still reported where our code made the owner.
        "leak:QObject::QObject\n"
        "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}
