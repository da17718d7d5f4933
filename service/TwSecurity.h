// Session-level operations of the application descriptor: the connect reset of
// the access level, the session's level, the login by account of the
// platform's account manager, and the save of the tunables.
#pragma once
#include <cstdint>

#include "service/TwSessions.h"

// The session's access level becomes 0 (every connection starts at level 0).
void Connect();
// The served session's access level.
std::uint8_t GetSessionSecurityLevel();
// Level of an account: 0 and *level, 254 refused (wrong password or no such
// account), 1 failed, 255 when the platform has no account manager.
std::uint8_t QueryAccountSecurityLevel(const char* user, const char* password, std::uint8_t* level);
// Account queries made so far (each costs a key derivation).
extern std::uint32_t TwAccountQueries;
// A session's account check not answered within this time (ms, from the
// request) answers 1, a failed login, and the session is served again; the
// check's result, when it comes, is discarded.
extern std::uint32_t TwAccountCheckTimeoutMs;
// The same query; on 0 the session takes the account's level.
std::uint8_t AccountSecurityLogin(const char* user, const char* password, std::uint8_t* level);
// Saves the tunables: 254 without the level or the change right, else 0.
std::uint8_t SaveValues();

// The platform's account function "ZTPMGetAccountLevel": (user, password,
// level word) -> result text ('0' found, '7' refused, '8' no such account).
using ZTPMGetAccountLevelFn = const char* (*)(const char* user, const char* password, std::int32_t* level);
// Forgets the account function found so far (a new platform registry).
void TwForgetAccountFunction();

// Replies that complete at a later poll: an account check and a save.
//
// The key derivation behind an account check takes a long time by design; a
// session's check is handed to the checking thread (a host thread at the
// lowest normal priority, which gets copies of the texts and touches no
// application memory), so that neither the emulated CPU nor the other
// sessions wait for it. A session's save is handed to the storage side
// (tw_port.start_save). The session's own serving pauses until the result is
// there; the result is taken, and a login's level set, in the service task.
//
// Each session that defers has a slot: the TCP sessions 0 ... TW_TCP_PORTS - 1,
// then the first serial port (TwSerialReplySlot).
inline constexpr int TW_SERIAL_REPLY_SLOTS = 1;
inline constexpr int TW_REPLY_SLOTS = TW_TCP_PORTS + TW_SERIAL_REPLY_SLOTS;
// The slot of serial port `port` (0: the first record), -1 for a port without
// one, whose work runs at once in the service task.
int TwSerialReplySlot(int port);
//
// While `slot` (0 ... TW_REPLY_SLOTS - 1) is set, the account operations and
// the save start their work for that session instead of waiting for it; -1
// does it at once.
void TwDeferReplies(int slot);
// The request being served started deferred work: its reply comes later.
bool TwReplyDeferred();
// The session has deferred work whose reply has not been sent.
bool TwReplyPending(int slot);
// The session's deferred work is an account check (not a save).
bool TwAccountCheckPending(int slot);
// The deferred work of the session has ended, or its account check has passed
// the time-out: its reply can be put.
bool TwDeferredReplyReady(int slot);
// Appends the reply of the session's ended work (a login's level becomes the
// served session's level) and ends its pending state; nothing before it ended.
void TwPutDeferredReply(int slot);
// Drops the session's deferred work (the session ends or a new one takes its
// record): its result, when it comes, is discarded.
void TwDropDeferredReply(int slot);
// Drops every session's deferred work (stop).
void TwDropDeferredReplies();
