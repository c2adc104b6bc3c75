// Pacing against deadlines: the arithmetic every system shares. No SDL here, so that any program
// can keep the game's time; each system's clock and sleep are in its folder of platform/os/.

#include "platform/pacer.h"

#include <algorithm>

namespace {

void Anchor(Pacer* pacer, uint64_t now) {
    pacer->start = now;
    pacer->tick = 0;
    pacer->anchored = true;
}

}  // namespace

Pacer MakePacer(int32_t fps) {
    Pacer pacer;
    pacer.fps = static_cast<uint64_t>(std::clamp(fps, 1, kMaxFps));
    return pacer;
}

uint64_t PacerDeadline(const Pacer& pacer, uint64_t n) {
    return pacer.start + (n / pacer.fps) * kPacerClockFrequency +
           (n % pacer.fps) * kPacerClockFrequency / pacer.fps;
}

void PacerRestart(Pacer* pacer) { pacer->anchored = false; }

bool PacerTickDue(Pacer* pacer, uint64_t now, uint64_t* deadline) {
    if (!pacer->anchored) {
        Anchor(pacer, now);
        return true;
    }
    const uint64_t due = PacerDeadline(*pacer, pacer->tick + 1);
    if (now < due) {
        *deadline = due;
        return false;
    }
    if (now - due > kStallPeriods * (kPacerClockFrequency / pacer->fps)) {
        Anchor(pacer, now);  // drop the backlog rather than run it as a burst
    } else {
        ++pacer->tick;
    }
    return true;
}
