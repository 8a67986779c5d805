// The window's one sound switch: the game's own question ("Do you want sound") and the
// window's F2 are one setting seen from two sides.
//
// - F2 before the answer, or after a yes, mutes and unmutes the speaker (the game's timing
//   never changes); the mute is remembered between runs.
// - A yes to the question means sound: the player's yes clears a remembered mute.
// - A no is the game's silence for the whole run; F2 cannot contradict it and says so.
// - While the question waits, a remembered mute is shown beside it, so the player knows
//   before answering.
// - Without a sound device F2 only says that there is none.
#pragma once

#include <string>

class SoundSwitch {
 public:
  explicit SoundSwitch(bool rememberedMute = false, bool hasDevice = true)
      : muted_(rememberedMute), hasDevice_(hasDevice) {}

  void SetDevice(bool hasDevice) { hasDevice_ = hasDevice; }
  // The game's question was answered: `sound` for yes. A yes of the player's clears the
  // mute; the demo's yes leaves the window's mute as it is (the player did not ask).
  void Answered(bool sound, bool byPlayer = true);
  // F2: switches the mute where it can, and returns the note to show.
  std::string Toggle();

  // Whether the speaker is muted by the window (what the audio path is told).
  bool Muted() const { return muted_; }
  // Whether the game said no to sound for this run.
  bool GameSilent() const { return answered_ && !gameSound_; }
  // What settings.ini keeps: the window's mute.
  bool Remembered() const { return muted_; }
  // The note beside the question while it waits: "" when there is nothing to tell.
  std::string QuestionNote() const;

 private:
  bool muted_;
  bool hasDevice_;
  bool answered_ = false;
  bool gameSound_ = true;
};
