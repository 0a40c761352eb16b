/* The Tessellon engine: a computer opponent for the game of joining dots into boxes.
 *
 * A line is named (s, t, direction): (s, t) is the column and row of its end dot with the larger
 * index; direction 0 is horizontal (joins (s-1, t) and (s, t)), 1 is vertical (joins (s, t-1) and
 * (s, t)).
 *
 * Threads: a search (TsGame_MyMove or TsGame_LineValues) may run on a worker thread while another
 * thread calls TsGame_MyMoveStop on the same handle; every other call on a handle comes while no
 * search runs on it. Instances
 * are independent of each other. No call ever lets an error escape: a null or unknown handle and
 * bad input give 0 (or null, or an empty turn) and change nothing.
 *
 * Calls that break that rule are ordered, not raced, and what they do is fixed:
 * - A search that begins while a line is being applied waits for it (a line takes microseconds)
 *   and searches the board with that line; a search is never refused because of a line.
 * - A line, or a second search, sent while a search runs is refused (0, or null for
 *   TsGame_LineValues) and changes nothing.
 * - TsGame_MyMoveStop answers 1 exactly when it found a search running, and that search then
 *   returns within milliseconds, whenever it began; a stop that answers 0 is forgotten.
 * - After TsGame_Delete no search begins on the handle, and one running is stopped.
 * - TsGame_GetLastSegments while a TsGame_MyMove runs on the handle is refused (null): that turn
 *   is published as it ends. During TsGame_LineValues it answers the last turn as usual.
 * Read the buffers of TsGame_GetLastSegments and TsGame_LineValues once the search that filled
 * them has returned, and before the next one begins.
 *
 * Search threads: at the level without a depth limit (maxDepth 20 and above) TsGame_MyMove
 * searches on several threads of its own over one table: up to 4, never more than the hardware
 * has. The environment variable TSGAME_THREADS (a whole number from 1 to 64, read by TsGame_New)
 * sets that number for the engines made after it (TSGAME_THREADS=1: the calling thread alone).
 * The depth-limited levels always search on one thread.
 * TsGame_MyMoveStop ends every one of those threads. A search takes under 64 KiB of the stack of
 * the thread that calls it (its work space per line searched is on the heap).
 *
 * Memory: every engine's table (up to 64 MiB, 256 MiB at the level without a depth limit on more
 * than 40 lines) grows as its searches need it, and all the tables of the process share one
 * budget: 1024 MiB, or the whole number of MiB in the environment variable TSGAME_TABLE_MB (read
 * by TsGame_New). An engine whose table would pass the budget keeps the table it has (a page at
 * least) and searches slower, rather than the process running out of memory.
 */
#ifndef TSGAME_H
#define TSGAME_H

#include <stdint.h>

#if defined(_WIN32)
#define TSGAME_API __declspec(dllexport)
#else
#define TSGAME_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A new engine on an empty board of w x h dots, or null when the board is not supported
 * (each side 2 or more dots, at most 60 lines). maxDepth is the search depth (2, 10, 20 in the
 * game; 20 and above search without a depth limit), timeLimit the seconds one TsGame_MyMove may
 * take (values below 1 count as 1), doubleCross non-zero lets the engine decline boxes. */
TSGAME_API void* TsGame_New(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit,
                            int32_t doubleCross);

/* Records a line drawn by the opponent. 0 when the line is outside the board, the direction is
 * not 0 or 1, or the line is already drawn. */
TSGAME_API int32_t TsGame_AddLine(void* handle, int32_t s, int32_t t, int32_t direction);

/* Chooses the engine's whole turn (every line until one completes no box, or the board is
 * full), applies it and publishes it. Returns within the time limit plus a few milliseconds.
 * 0 and an empty turn on a full board. */
TSGAME_API int32_t TsGame_MyMove(void* handle);

/* Makes a running TsGame_MyMove return within milliseconds with a complete turn and returns 1;
 * harmless when none runs (it does not affect the next one, even one about to begin), and then
 * returns 0. */
TSGAME_API int32_t TsGame_MyMoveStop(void* handle);

/* The last published turn: int32 count n, then n records of int32 s, t, direction (12 bytes
 * each), little-endian. Owned by the engine, valid until the next TsGame_MyMove or
 * TsGame_Delete on the handle. Null for a null or unknown handle, and while a TsGame_MyMove runs
 * on the handle. */
TSGAME_API const void* TsGame_GetLastSegments(void* handle);

/* The value of every open line of the current position for the side to move: the net boxes the
 * mover still wins by drawing that line first (the boxes it completes included) and then playing
 * perfectly. The result: int32 count n, then n records of int32 s, t, direction, low, high (20
 * bytes each), little-endian, in the engine's line order. low == high is an exact value;
 * otherwise the value lies in [low, high], and low = -(open boxes), high = +(open boxes) means
 * nothing is known of it. A search like TsGame_MyMove (the same threading rule, and
 * TsGame_MyMoveStop ends it within milliseconds with the bounds it has) for at most
 * `milliseconds` (values below 1 count as 1); it changes nothing of the position or of the
 * published turn. Owned by the engine, valid until the next TsGame_LineValues, TsGame_MyMove or
 * TsGame_Delete on the handle. An empty list (n = 0) on a full board; null for a null or unknown
 * handle, and for a call while a search runs on the handle. */
TSGAME_API const void* TsGame_LineValues(void* handle, int32_t milliseconds);

/* Who is in control of the current position: 1 when the side to move can make the other side be
 * the first to hand over a long chain (three boxes or more) or a loop, 0 when the side to move
 * will have to, -1 when that was not decided within `milliseconds` (values below 1 count as 1),
 * for a null or unknown handle, and for a call while a search runs on the handle. Boxes that can
 * be taken are taken first, except where some can be declined (a long chain, a loop or a pair
 * opened at its end was handed over): the side to move is then in control. The threading rule of
 * TsGame_LineValues; TsGame_MyMoveStop does not shorten it. Changes nothing of the position or of
 * the published turn. */
TSGAME_API int32_t TsGame_Control(void* handle, int32_t milliseconds);

/* Releases the engine. 0 for a null or unknown handle. */
TSGAME_API int32_t TsGame_Delete(void* handle);

#ifdef __cplusplus
}
#endif

#endif /* TSGAME_H */
