#include "host/settings_file.h"

#include <cstdio>
#include <vector>

#include "host/fatal_screen.h"
#include "host/ini_text.h"
#include "host/outputs.h"
#include "host/printable.h"
#include "platform/files.h"

namespace {

constexpr char kPageName[] = "local storage nuinui-settings";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kNotSaved[] = "the settings are not saved this run";

void Warn(const std::string& message) { std::fprintf(stderr, "nuinui: warning: %s\n", message.c_str()); }

// The place as the start of a "FILE:LINE:" message.
std::string PlaceForLines(const SettingsPlace& place) {
    const std::string shown = SystemFormOfPath(place.path);
    return place.kind == SettingsPlace::Kind::File ? Printable(shown, shown.size()) : kPageName;
}

std::string CopyName(const SettingsPlace& place, const std::string& keptAs) {
    return place.kind == SettingsPlace::Kind::File ? QuotedPath(keptAs) : "local storage nuinui-settings.bad";
}

// The first line the game writes at the top of its settings file, which marks a file its own.
std::string GamesMark() {
    const std::string text = SettingsText(PlayerOptions{});
    return text.substr(0, text.find('\n'));
}

// A file the game wrote (its first line is the mark), or one with nothing in it to lose.
bool IsGamesOwnText(const std::string& text) {
    std::string_view rest = text;
    if (rest.substr(0, sizeof kByteOrderMark - 1) == kByteOrderMark) rest.remove_prefix(sizeof kByteOrderMark - 1);
    if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    std::string_view first = rest.substr(0, rest.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    return first == GamesMark();
}

// Never written this run; the reason is said at once, or at the first save.
void LeaveAlone(SettingsFile* s, const std::string& why, bool sayNow) {
    s->writable = false;
    s->mend = false;
    const std::string message = DescribePlace(s->place) + " " + why + "; " + kNotSaved;
    if (sayNow) {
        s->warnings.push_back(message);
    } else {
        s->refusal = message;
    }
}

// The line that gave the scale played with: the last [window] scale whose value it is.
int ScaleLine(const std::string& text, int32_t scale) {
    int line = 0;
    for (const IniEntry& e : ParseIniText(text).entries) {
        if (e.section == "window" && e.name == "scale" && e.value == std::to_string(scale)) line = e.line;
    }
    return line;
}

void TakeText(SettingsFile* s, const std::string& text) {
    std::vector<SettingsProblem> problems;
    s->kept = ParseSettingsText(text, &problems);
    s->scaleLine = ScaleLine(text, s->kept.scale);
    for (const SettingsProblem& p : problems) {
        s->warnings.push_back(PlaceForLines(s->place) + ":" + std::to_string(p.line) + ": " + p.what);
    }
    if (s->place.kind == SettingsPlace::Kind::File && !IsGamesOwnText(text)) {
        const std::string why = "was not written by the game (its first line is not \"" + GamesMark() +
                                "\"): it is read, and left as it is";
        return LeaveAlone(s, why, !problems.empty());
    }
    if (problems.empty()) return;
    s->mend = true;
    s->brokenText = text;
}

// The broken text is kept aside first; the file is replaced only by a whole mended one, and
// stays as it was when either cannot be written.
void Mend(SettingsFile* s) {
    std::string keptAs, reason;
    if (!KeepBrokenSettings(s->place, s->brokenText, &keptAs, &reason)) {
        Warn("cannot keep " + DescribePlace(s->place) + " as " + CopyName(s->place, keptAs) + ": " + reason +
             "; it is left as it is and " + kNotSaved);
        s->writable = false;
        return;
    }
    if (WriteSettingsText(s->place, SettingsText(s->kept), &reason)) {
        Warn(DescribePlace(s->place) + " is kept as " + CopyName(s->place, keptAs) + " and written anew");
        return;
    }
    ForgetBrokenCopy(s->place, keptAs);
    Warn("cannot write " + DescribePlace(s->place) + " anew: " + reason + "; it is left as it is and " + kNotSaved);
    s->writable = false;
}

}  // namespace

SettingsPlace PlaceOfSettings(const CommandLine& o) {
    if (o.noConfig) return SettingsPlace{};
    if (!o.configPath.empty()) {
        // Relative to the folder the program was started in, which is the current one.
        return SettingsPlace{SettingsPlace::Kind::File, AbsolutePath(o.configPath)};
    }
    return PersonMayAnswer(o) ? DefaultSettingsPlace() : SettingsPlace{};
}

SettingsFile ReadSettingsFile(const SettingsPlace& place, bool namedOnCommandLine) {
    SettingsFile s;
    s.place = place;
    s.named = namedOnCommandLine;
    std::string text, reason;
    switch (ReadSettingsText(place, &text, &reason)) {
        case SettingsRead::Read: TakeText(&s, text); break;
        case SettingsRead::Missing: break;
        case SettingsRead::NotAFile: LeaveAlone(&s, "is not a file: the defaults are used", true); break;
        case SettingsRead::Link:
            LeaveAlone(&s, "is a symbolic link, which the game neither reads nor writes through: the defaults are used and nothing is touched", true);
            break;
        case SettingsRead::Failed:
            s.warnings.push_back("cannot read " + DescribePlace(place) + ": " + reason + "; the defaults are used");
            LeaveAlone(&s, "is left as it is", true);
            break;
    }
    return s;
}

void SettleSettingsFile(SettingsFile* s) {
    for (const std::string& w : s->warnings) Warn(w);
    s->warnings.clear();
    if (s->mend) Mend(s);
    s->mend = false;
    s->brokenText.clear();
}

SettingsFile LoadSettingsFile(const SettingsPlace& place, bool namedOnCommandLine) {
    SettingsFile s = ReadSettingsFile(place, namedOnCommandLine);
    SettleSettingsFile(&s);
    return s;
}

bool SaveSettingsFile(SettingsFile* s) {
    if (s->place.kind == SettingsPlace::Kind::None) return true;
    if (!s->writable) {
        if (!s->refusal.empty()) Warn(s->refusal);
        s->refusal.clear();
        s->saveFailed = true;
        return false;
    }
    std::string reason;
    if (WriteSettingsText(s->place, SettingsText(s->kept), &reason)) return true;
    if (!s->saveFailed) {
        Warn("cannot save the settings in " + DescribePlace(s->place) + ": " + reason +
             "; they last until the program ends");
    }
    s->saveFailed = true;
    return false;
}

PlayerOptions SettingsInEffect(const PlayerOptions& kept, const CommandLine& o) {
    PlayerOptions s = kept;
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

std::string DescribeScaleSource(const SettingsFile& s, const CommandLine& o) {
    const int32_t scale = o.scale != 0 ? o.scale : s.kept.scale;
    if (o.scale != 0) return "--scale " + std::to_string(scale);
    if (s.scaleLine == 0) return "the kept scale " + std::to_string(scale);
    return PlaceForLines(s.place) + ":" + std::to_string(s.scaleLine) + ": [window] scale = " + std::to_string(scale);
}
