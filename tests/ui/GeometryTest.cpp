// The three layout lookups: which lift a cell belongs to, where a lift stands and which row
// its platform is on, and the pixel point of a text cell.
#include <gtest/gtest.h>

#include <string>

#include "ui/Ui.h"

namespace {

struct LiftCase {
  int row, col;
  int liftNo;
  std::string letter;  // what Letter holds afterwards, starting from "?"
};

TEST(FindLiftAt, AnswersEveryKindOfCell) {
  const LiftCase cases[] = {
      // One rider's cell of every lift, and every stop of the three-storey ones.
      {9, 29, 1, "A"},
      {5, 29, 1, "A"},
      {7, 29, 1, "A"},
      {9, 13, 2, "B"},
      {11, 13, 2, "B"},
      {11, 21, 3, "C"},
      {13, 21, 3, "C"},
      {13, 29, 4, "D"},
      {15, 29, 4, "D"},
      {15, 13, 5, "E"},
      {17, 13, 5, "E"},
      {17, 21, 6, "F"},
      {19, 21, 6, "F"},
      {19, 29, 7, "G"},
      {21, 29, 7, "G"},
      {7, 67, 8, "H"},
      {9, 67, 8, "H"},
      {11, 67, 8, "H"},
      {9, 55, 9, "I"},
      {11, 55, 9, "I"},
      {13, 55, 9, "I"},
      // The shaft, any row, and the cells beside it.
      {1, 41, 10, "?"},
      {23, 41, 10, "?"},
      {22, 39, -1, "?"},
      {5, 43, -1, "?"},
      // The reserved stock-room door cell, and nothing else in its column on row 5 only.
      {5, 21, -2, "?"},
      {7, 21, 0, "?"},
      // Off the stops: even rows, rows between two lifts of a column, other columns.
      {10, 29, 0, "?"},
      {11, 29, 0, "?"},
      {23, 29, 0, "?"},
      {13, 13, 0, "?"},
      {5, 67, 0, "?"},
      {15, 55, 0, "?"},
      {9, 14, 0, "?"},
      {9, 30, 0, "?"},
      {5, 11, 0, "?"},
  };
  for (const auto& c : cases) {
    int liftNo = 123;
    std::string letter = "?";
    FindLiftAt(c.row, c.col, liftNo, letter);
    EXPECT_EQ(liftNo, c.liftNo) << "row " << c.row << ", column " << c.col;
    EXPECT_EQ(letter, c.letter) << "row " << c.row << ", column " << c.col;
  }
}

struct GeometryCase {
  int liftNo, pos;
  int x, baseY, travel, platformRow;
};

TEST(GetLiftGeometry, GivesTheTableAndThePlatformRow) {
  const GeometryCase cases[] = {
      {1, 0, 225, 132, 83, 9},
      {1, 28, 225, 132, 83, 7},
      {1, 56, 225, 132, 83, 5},
      {1, 84, 225, 132, 83, 3},
      {2, 0, 97, 160, 55, 11},
      {2, 28, 97, 160, 55, 9},
      {3, 0, 161, 188, 55, 13},
      {4, 28, 225, 216, 55, 13},
      {5, 56, 97, 244, 55, 13},
      {6, 0, 161, 272, 55, 19},
      {7, 28, 225, 300, 55, 19},
      {8, 28, 529, 160, 83, 9},
      {8, 84, 529, 160, 83, 5},
      {9, 0, 433, 188, 83, 13},
      {9, 56, 433, 188, 83, 9},
      // Heights between the storeys round the row down.
      {1, 1, 225, 132, 83, 9},
      {1, 27, 225, 132, 83, 7},
      {2, 13, 97, 160, 55, 10},
  };
  for (const auto& c : cases) {
    LiftTable pos;
    pos(c.liftNo) = c.pos;
    int x = -1, baseY = -1, travel = -1, row = -1;
    GetLiftGeometry(c.liftNo, pos, x, baseY, travel, row);
    EXPECT_EQ(x, c.x) << "lift " << c.liftNo;
    EXPECT_EQ(baseY, c.baseY) << "lift " << c.liftNo;
    EXPECT_EQ(travel, c.travel) << "lift " << c.liftNo;
    EXPECT_EQ(row, c.platformRow) << "lift " << c.liftNo << " at " << c.pos;
  }
}

TEST(GetLiftGeometry, LeavesTheTableOutputsAloneForOtherNumbers) {
  for (int liftNo : {0, 10, -1}) {
    LiftTable pos;
    int x = 7, baseY = 140, travel = 9, row = -1;
    GetLiftGeometry(liftNo, pos, x, baseY, travel, row);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(baseY, 140);
    EXPECT_EQ(travel, 9);
    EXPECT_EQ(row, 10) << "the row still follows from the base y left in place";
  }
}

TEST(CellToPixel, PointsThreeRightAndSixDownFromTheCorner) {
  struct Case {
    int row, col, x, y;
  };
  const Case cases[] = {{1, 1, 3, 6}, {22, 40, 315, 300}, {25, 80, 635, 342}, {5, 11, 83, 62}};
  for (const auto& c : cases) {
    int x = 0, y = 0;
    CellToPixel(c.row, c.col, x, y);
    EXPECT_EQ(x, c.x) << c.row << "," << c.col;
    EXPECT_EQ(y, c.y) << c.row << "," << c.col;
  }
}

}  // namespace
