// Where the window keeps the recordings of its last sessions, and how it keeps them few:
// $XDG_STATE_HOME/botlab/sessions/ (else ~/.local/state/botlab/sessions/), one file a
// session named by the moment it began, the oldest removed first so that at most
// kKeptSessions stay and all of them together stay within kKeptSessionBytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

constexpr int kKeptSessions = 10;
constexpr std::uintmax_t kKeptSessionBytes = std::uintmax_t{16} << 20;

// The folder, "" when neither $XDG_STATE_HOME (absolute) nor a home is known.
std::string SessionsFolder(const char* xdgStateHome, const char* home);
// The folder as a player reads it: the home written as "~".
std::string ShownFolder(const std::string& folder, const char* home);
// botlab-YYYYMMDD-HHMMSS.rec for a session begun at `localTime`.
std::string SessionFileName(const std::tm& localTime);
// Whether `name` is one of the window's session files (only those are ever removed).
bool IsSessionFileName(const std::string& name);
// Makes room in `folder` for a new session of up to `newBytes`: removes the oldest session
// files until at most kKeptSessions - 1 remain and they leave `newBytes` within
// kKeptSessionBytes. Returns the names removed, oldest first.
std::vector<std::string> MakeRoomForSession(const std::string& folder, std::uintmax_t newBytes);
