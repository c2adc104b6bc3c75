#include "planner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <random>

#include "core/world.h"
#include "platform/controls.h"

namespace {

using Plan = std::vector<uint8_t>;

// The angel's nine ways to move; Shift is held in every plan, so that it always fires.
constexpr uint8_t kMoves[] = {
    0,
    kKeyLeft,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyLeft | kKeyUp,
    kKeyLeft | kKeyDown,
    kKeyRight | kKeyUp,
    kKeyRight | kKeyDown,
};
// What a plan does after its first action.
constexpr uint8_t kFollowUps[] = {0, kKeyLeft, kKeyRight, kKeyUp, kKeyDown};

constexpr double kWin = 1e9;
constexpr double kDowned = 5e8;
constexpr double kStruck = -1e9;  // plus a little for every tick survived
constexpr double kPerTickSurvived = 1e5;

// Where the angel likes to wait: before the battleship, left of the middle, where the minions'
// bullets have far to fly; at the battleship, level with the captain, so that every heart
// strikes it, and so far right that the turret's barrel cannot point at it.
constexpr double kHomeX = 150;
constexpr double kHomeY = 176;
constexpr double kBattleX = 372;
constexpr int16_t kCaptainLine = 8;  // the angel's y above the captain's for a level shot
constexpr int16_t kArrivalClock = 1100;

double Positional(const GameView& v) {
    if (v.captain) {
        const double ty = v.captainY + kCaptainLine;
        return -std::fabs(v.angelY - ty) * 3.0 - std::fabs(v.angelX - kBattleX) * 1.0;
    }
    if (v.clock >= kArrivalClock) {
        return -std::fabs(v.angelY - 100.0) * 0.5 - std::fabs(v.angelX - 320.0) * 0.3;
    }
    return -(std::fabs(v.angelX - kHomeX) + std::fabs(v.angelY - kHomeY)) * 0.3;
}

// Plays the plan on this process's game and scores where it led. Runs in a forked child.
double Score(Session& s, const Plan& plan, Goal goal) {
    const GameView start = s.View();
    int32_t closest2 = start.nearestShot2;
    int16_t caught = 0;
    int16_t love = start.loveCount;
    GameView v = start;
    for (size_t t = 0; t < plan.size(); ++t) {
        s.Step(plan[t]);
        v = s.View();
        if (v.screen != Screen::Game) return kWin - static_cast<double>(t);
        if (v.angelStruck) return kStruck + kPerTickSurvived * static_cast<double>(t);
        if (start.captain && !v.captain && v.bossLife < 0) return kDowned - static_cast<double>(t);
        closest2 = std::min(closest2, v.nearestShot2);
        if (v.loveCount > love) caught = static_cast<int16_t>(caught + v.loveCount - love);
        love = v.loveCount;
    }
    double value = 0;
    if (start.captain && goal == Goal::Win) value += (start.bossLife - v.bossLife) * 200.0;
    value += (v.score - start.score) * 30.0;
    if (goal == Goal::Companion) {
        value += caught * 100.0;
        if (!start.companion && v.companion) value += 1e4;
        if (start.companion && v.companion) {
            value += (v.companionHits - start.companionHits) * 300.0;
        }
    }
    value += std::min(std::sqrt(static_cast<double>(closest2)), 60.0) * 2.0;
    value += Positional(v);
    return value;
}

struct Trial {
    pid_t pid;
    int fd;
    size_t index;
};

Trial Launch(const Session& session, const Plan& plan, Goal goal, size_t index) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(fds[0]);
        Session copy = session;
        const double value = Score(copy, plan, goal);
        const ssize_t written = write(fds[1], &value, sizeof value);
        _exit(written == static_cast<ssize_t>(sizeof value) ? 0 : 1);
    }
    close(fds[1]);
    return {pid, fds[0], index};
}

double Collect(const Trial& t) {
    double value = kStruck;
    const ssize_t got = read(t.fd, &value, sizeof value);
    close(t.fd);
    waitpid(t.pid, nullptr, 0);
    return got == static_cast<ssize_t>(sizeof value) ? value : kStruck;
}

std::vector<double> RunTrials(const Session& session, const std::vector<Plan>& plans, Goal goal,
                              int parallel) {
    std::vector<double> values(plans.size(), kStruck);
    std::deque<Trial> running;
    size_t next = 0;
    while (next < plans.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && next < plans.size()) {
            running.push_back(Launch(session, plans[next], goal, next));
            ++next;
        }
        const Trial t = running.front();
        running.pop_front();
        values[t.index] = Collect(t);
    }
    return values;
}

Plan Hold(uint8_t first, int commit, uint8_t then, int horizon) {
    Plan plan;
    for (int t = 0; t < horizon; ++t) plan.push_back((t < commit ? first : then) | kKeyShift);
    return plan;
}

// A plan that starts with `first` and then changes direction at random every few ticks.
Plan Wander(uint8_t first, int commit, int horizon, std::mt19937& rng) {
    Plan plan;
    std::uniform_int_distribution<int> move(0, static_cast<int>(std::size(kMoves)) - 1);
    std::uniform_int_distribution<int> length(1, 5);
    uint8_t keys = first;
    int left = commit;
    for (int t = 0; t < horizon; ++t) {
        if (left == 0) {
            keys = kMoves[move(rng)];
            left = length(rng);
        }
        plan.push_back(keys | kKeyShift);
        --left;
    }
    return plan;
}

}  // namespace

Choice ChooseKeys(const Session& session, const PlannerSettings& settings) {
    std::mt19937 rng(settings.noiseSeed + static_cast<uint32_t>(session.Ticks()) * 7919u);
    std::vector<Plan> plans;
    std::vector<size_t> firstOf;
    for (size_t a = 0; a < std::size(kMoves); ++a) {
        for (uint8_t then : kFollowUps) {
            plans.push_back(Hold(kMoves[a], settings.commit, then, settings.horizon));
            firstOf.push_back(a);
        }
        for (int n = 0; n < settings.effort * 4; ++n) {
            plans.push_back(Wander(kMoves[a], settings.commit, settings.horizon, rng));
            firstOf.push_back(a);
        }
    }
    const std::vector<double> values = RunTrials(session, plans, settings.goal, settings.parallel);

    std::vector<double> best(std::size(kMoves), kStruck * 2);
    for (size_t p = 0; p < plans.size(); ++p) {
        best[firstOf[p]] = std::max(best[firstOf[p]], values[p]);
    }

    // A little noise after a dead end, so that a retry does not walk the same way again.
    std::uniform_real_distribution<double> noise(0.0, settings.effort * 15.0);
    Choice choice;
    choice.value = kStruck * 2;
    for (size_t a = 0; a < std::size(kMoves); ++a) {
        const double v = best[a] + (best[a] > kDoomed ? noise(rng) : 0.0);
        if (v > choice.value) {
            choice.value = v;
            choice.keys = kMoves[a] | kKeyShift;
        }
    }
    choice.doomed = choice.value <= kDoomed;
    return choice;
}
