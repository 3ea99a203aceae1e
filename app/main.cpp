// The busdefense program: `play` for the game, `run` to step one scene file (scene tests and
// authors trying their work).
#include <CLI/CLI.hpp>
#include <cmath>

#include "app/runner.h"
#include "framework/character_actions/navigation_marker.h"

namespace {
// CLI11's PositiveNumber lets "nan" and "inf" through.
const CLI::Validator FINITE_POSITIVE(
    [](std::string& text) -> std::string {
        double value = 0;
        // The finite test catches what the sign test cannot: a comparison with NaN is false, so
        // value <= 0 alone would let it through. "0.02" passes, while "0", "-1", "inf" and "abc"
        // are refused.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
            return "expected a finite number above 0, not " + text;
        // To CLI11 an empty string from a validator means the text is accepted; a non-empty one is
        // the error message.
        return {};
    },
    "POSITIVE");
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"busdefense: defend the bus against waves of infected"};
    app.require_subcommand(1);

    // CLI11 writes into these fields by reference while it parses, so the struct must outlive the
    // parse. An option that is not given leaves its field's default in place.
    busdefense::PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "play the game (headless when there is no display)");
    playCmd->add_option("--scene", play.scene, "scene of the build list to start with");
    playCmd->add_flag("--headless", play.headless, "no window");
    playCmd->add_flag("--autoplay", play.autoplay, "a bot plays and reports each wave");
    // The option is kept so that its count can tell a typed value from the default: --autoplay
    // alone runs for up to 900 s, while --autoplay --seconds 120 keeps 120.
    auto* secondsOpt =
        playCmd
            ->add_option("--seconds", play.seconds,
                         "seconds to run headless (autoplay: 900 by default, and it ends at the outcome)")
            ->check(FINITE_POSITIVE);
    playCmd
        ->add_option("--games", play.games,
                     "headless autoplay: games in one run, each finished level followed by the next")
        ->check(CLI::PositiveNumber);
    playCmd->add_option("--dt", play.dt, "frame time in seconds, headless")->check(FINITE_POSITIVE);
    playCmd->add_option("--data-dir", play.dataDir, "folder of the saves (default: the user's data folder)");
    playCmd->add_option("--assets", play.assetsDir, "the assets folder");
    playCmd->add_option("--screenshot", play.screenshot, "draw off screen and write the last frame to this PNG");
    // Left out, this stays 0 and Play steps one frame, so there is still a picture to write.
    playCmd->add_option("--frames", play.frames, "frames to step for --screenshot")->check(CLI::PositiveNumber);
    // The range is not checked here, because the number of levels is known only once Play has read
    // the settings file.
    playCmd->add_option("--quality", play.quality, "quality level (index into assets/quality.json's levels)");
    playCmd->add_flag("--mouse-as-touch", play.mouseAsTouch,
                      "phone controls: the left mouse button also acts as a finger, the player reads the touch stick");
    playCmd->add_option("--cloud-dir", play.cloudDir, "folder of the cloud save (default: DATA-DIR/cloud)");
    playCmd->add_option("--seed", play.seed, "seed of the random source");
    playCmd->add_flag("--state-hash", play.stateHash, "log a hash of every transform and variable when the run ends");

    busdefense::RunOptions run;
    auto* runCmd = app.add_subcommand("run", "load one scene file and step it a number of frames");
    runCmd->add_option("file", run.sceneFile, "the .scene.json file")->required();
    // Zero is allowed here, unlike for play: the scene is then loaded and no frame is stepped.
    runCmd->add_option("--frames", run.frames, "frames to step")->check(CLI::NonNegativeNumber);
    runCmd->add_option("--dt", run.dt, "frame time in seconds")->check(FINITE_POSITIVE);
    runCmd->add_option("--input", run.inputFile, "input script (see docs/input-script.md)");
    runCmd->add_option("--data-dir", run.dataDir, "folder of the preference store");
    runCmd->add_option("--assets", run.assetsDir, "the assets folder");
    runCmd->add_option("--cloud-dir", run.cloudDir, "folder of the cloud save (default: DATA-DIR/cloud)");
    runCmd->add_option("--seed", run.seed, "seed of the random source");
    runCmd->add_flag("--mouse-as-touch", run.mouseAsTouch,
                     "phone controls: the player reads the on-screen touch stick (which touches and the mouse drive)");
    runCmd->add_flag("--log-frames", run.logFrames, "prefix each log line with the frame number and the game clock");
    runCmd->add_option("--screenshot", run.screenshot,
                       "draw off screen at 1280x720 and write the last frame to this PNG");

    bool debugDraw = false;
    // Both commands write the same variable, which cannot conflict because a command line holds
    // exactly one of them.
    for (CLI::App* command : {playCmd, runCmd})
        command->add_flag("--debug-draw", debugDraw, "draw the navigation markers with their labels");

    // The macro returns from main on a parse error and also for --help, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);
    Orvane::Characters::NavigationMarker::debugDraw = debugDraw;
    // A level lasts a few minutes; the bot stops at its outcome anyway.
    if (play.autoplay && secondsOpt->count() == 0) play.seconds = busdefense::PlayOptions::AUTOPLAY_SECONDS;
    // Exactly one subcommand is required, so if run was not parsed, it was play.
    if (*runCmd) return busdefense::RunScene(run);
    return busdefense::Play(play);
}
