#pragma once

#include <QtPlugin>
#include <memory>

// What the sound plugin offers the program: a player of the commentary in
// the program's resources (qrc:/AUDIO1.wav). play() starts it from the
// beginning, cutting off one still playing; stop() silences it. Both do
// nothing without a sound output.
class CommentaryPlayer
{
public:
    virtual ~CommentaryPlayer() = default;

    virtual void play() = 0;
    virtual void stop() = 0;
};

// The plugin's root object. The sound system lives in the plugin alone, so
// the program loads it only when the commentary is first played.
class CommentaryPlayerFactory
{
public:
    virtual ~CommentaryPlayerFactory() = default;

    virtual std::unique_ptr<CommentaryPlayer> createPlayer() const = 0;
};

#define CommentaryPlayerFactory_iid "io.github.prevodnik_teplot.CommentaryPlayerFactory/1.0"
Q_DECLARE_INTERFACE(CommentaryPlayerFactory, CommentaryPlayerFactory_iid)
