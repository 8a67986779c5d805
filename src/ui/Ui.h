// Screen, text and input utilities: keyboard reading, timing and pacing, the yes/no prompt
// and the flashing message, and the lift and cell geometry of the play-field.
#pragma once

#include <string>

#include "platform/Rounding.h"
#include "state/GameState.h"

// Keyboard reading.
void ReadKey(std::string& KeyText, int& KeyCode, int& KeyChar, int& KeyDigit);
void ReadLastKey(std::string& KeyText, int& KeyCode, int& KeyChar, int& KeyDigit);

// Timing and pacing.
void WaitSeconds(const Decimal& Seconds);
void PaceTick(const Decimal& Interval);
// The clock now, in the four-decimal form the waits compare.
Decimal ClockNow();
// Forgets the last PaceTick, as at program start (RunProgram and fresh test machines).
void ResetPaceClock();

// Prompts.
void AskYesNo(std::string& Answer, int& KeyChar, int& KeyCode);
void FlashMessage(int& Width, std::string& Text, int Row, int& KeyChar, float SoundLevel);
void ClearToColumn(int LastColumn, double Colour);

// Lift and cell geometry.
void FindLiftAt(int Row, int Col, int& LiftNo, std::string& Letter);
void GetLiftGeometry(int LiftNo, const LiftTable& LiftPos, int& X, int& BaseY, int& Travel,
                     int& PlatformRow);
void CellToPixel(int Row, int Col, int& X, int& Y);
