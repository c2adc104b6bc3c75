#include "host/kept_settings.h"

#include <cstdio>
#include <vector>

#include "host/fatal_screen.h"
#include "host/outputs.h"
#include "host/printable.h"
#include "platform/files.h"

namespace {

constexpr char kPageName[] = "local storage nuinui-settings";

void Warn(const std::string& message) { std::fprintf(stderr, "nuinui: warning: %s\n", message.c_str()); }

// The place as the start of a "FILE:LINE:" message.
std::string PlaceForLines(const SettingsPlace& place) {
    const std::string shown = SystemFormOfPath(place.path);
    return place.kind == SettingsPlace::Kind::File ? Printable(shown, shown.size()) : kPageName;
}

std::string BrokenName(const SettingsPlace& place) {
    return place.kind == SettingsPlace::Kind::File ? QuotedPath(place.path + ".bad") : "local storage nuinui-settings.bad";
}

// Clearing writable is what protects the file: SaveKeptSettings then returns before it writes. The
// settings in memory stay usable for this run.
void LeaveAlone(KeptSettings* s) {
    Warn(DescribePlace(s->place) + " does not read as a settings file and is left as it is; the settings are not saved this run");
    s->writable = false;
}

// The broken text goes aside and the good settings are written in its place; where it cannot go
// aside, nothing is written over it.
void ReplaceBroken(KeptSettings* s) {
    std::string reason;
    // The order matters: the broken text must be kept elsewhere before SaveKeptSettings writes to
    // the same place.
    if (!KeepBrokenSettings(s->place, &reason)) {
        Warn("cannot keep " + DescribePlace(s->place) + " as " + BrokenName(s->place) + ": " + reason +
             "; the settings are not saved this run");
        s->writable = false;
        return;
    }
    Warn(DescribePlace(s->place) + " is kept as " + BrokenName(s->place) + " and written anew");
    SaveKeptSettings(s);
}

// Settings that parsed are kept even when other lines had problems, so one bad line costs only its
// own value.
void TakeText(KeptSettings* s, const std::string& text) {
    std::vector<SettingsProblem> problems;
    s->kept = ParseSettingsText(text, &problems);
    for (const SettingsProblem& p : problems) {
        Warn(PlaceForLines(s->place) + ":" + std::to_string(p.line) + ": " + p.what + "; the default is used");
    }
    if (problems.empty()) return;
    // Reached only with at least one problem. A text file named by mistake after --config has no
    // settings section and is left alone, while a settings file with one bad line goes on to
    // ReplaceBroken.
    if (s->named && !HasSettingsSection(text)) return LeaveAlone(s);
    ReplaceBroken(s);
}

}  // namespace

SettingsPlace PlaceOfSettings(const Options& o) {
    if (o.noConfig) return SettingsPlace{};
    if (!o.configPath.empty()) {
        // Relative to the folder the program was started in, which is the current one.
        return SettingsPlace{SettingsPlace::Kind::File, AbsolutePath(o.configPath)};
    }
    return PersonMayAnswer(o) ? DefaultSettingsPlace() : SettingsPlace{};
}

KeptSettings LoadKeptSettings(const SettingsPlace& place, bool namedOnCommandLine) {
    KeptSettings s;
    s.place = place;
    s.named = namedOnCommandLine;
    std::string text, reason;
    switch (ReadSettingsText(place, &text, &reason)) {
        case SettingsRead::Read: TakeText(&s, text); break;
        // A missing file is no problem: the defaults stand, and writable stays true so that a
        // later save can create it.
        case SettingsRead::Missing: break;
        case SettingsRead::NotAFile:
            Warn(DescribePlace(place) + " is not a file; the defaults are used and the settings are not saved");
            s.writable = false;
            break;
        case SettingsRead::Failed:
            Warn("cannot read " + DescribePlace(place) + ": " + reason + "; the defaults are used");
            if (s.named) {
                LeaveAlone(&s);
            } else {
                ReplaceBroken(&s);
            }
            break;
    }
    return s;
}

bool SaveKeptSettings(KeptSettings* s) {
    // Having nowhere to write, or no leave to, counts as success, so callers see false only for a
    // write that was tried and failed.
    if (s->place.kind == SettingsPlace::Kind::None || !s->writable) return true;
    std::string reason;
    if (WriteSettingsText(s->place, SettingsText(s->kept), &reason)) return true;
    if (!s->saveFailed) {
        Warn("cannot save the settings in " + DescribePlace(s->place) + ": " + reason +
             "; they last until the program ends");
    }
    // This silences only the warning; later calls still try to write.
    s->saveFailed = true;
    return false;
}

PlayerSettings SettingsInEffect(const PlayerSettings& kept, const Options& o) {
    PlayerSettings s = kept;
    // A scale of 0 means that none was given. The fullscreen option can turn fullscreen on but not
    // off.
    if (o.scale != 0) s.scale = o.scale;
    if (o.fullscreen) s.fullscreen = true;
    if (o.languageGiven) s.language = o.language;
    return s;
}

std::string DescribePlace(const SettingsPlace& place) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: return QuotedPath(place.path);
        case SettingsPlace::Kind::PageStorage: return kPageName;
        default: return "no settings";
    }
}
