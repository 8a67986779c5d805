/*
 * Keeps the player's mute, the game's answer and the device as separate flags, and picks each note
 * from their combination.
 */
#include "hosts/window/SoundSwitch.h"

void SoundSwitch::Answered(bool sound, bool byPlayer) {
  answered_ = true;
  gameSound_ = sound;
  if (sound && byPlayer) muted_ = false;
}

std::string SoundSwitch::Toggle() {
  // Tested before the device, so the game's no decides the note when both apply.
  if (GameSilent()) return "The game's sound is off for this run (you answered N)";
  if (!hasDevice_) return "No sound device: the game plays silently";
  muted_ = !muted_;
  return muted_ ? "Sound off (F2 turns it on)" : "Sound on";
}

std::string SoundSwitch::QuestionNote() const {
  if (answered_ || !muted_) return {};
  return hasDevice_ ? "Sound is muted (F2); answering Y turns it on" : "";
}
