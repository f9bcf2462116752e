// What strangers may ask for, decided before any work is done for it. Parse Server's own lockout counts an
// account's failed logins, but only after it has hashed the password, and its rate limit counts the logins that
// succeed as well; so a login is held off here, before either. The counts are this process's own.

import { isIPv6 } from 'node:net';

import { refuse, textOf } from './api.js';
import { sql } from './database.js';

const MINUTE_MS = 60_000;
const LOGIN_SPAN_MS = 15 * MINUTE_MS;
export const FAILED_LOGINS_PER_ACCOUNT = 10;
const FAILED_LOGINS_PER_SENDER = 50;
const MAIL_SPAN_MS = 60 * MINUTE_MS;
export const RESET_REQUESTS_PER_SENDER = 10;
const MAILS_PER_MAILBOX = 3;
/** A hash takes about a tenth of a second, so a sender's own logins wait for less than a second. */
const WAITING_PER_SENDER = 8;
/** Only to bound the memory: a crowd this large delays everybody anyway. */
const WAITING_IN_ALL = 1024;
/** A hash is work on the one thread, so more at once only makes each of them slower. */
const HASHING_AT_ONCE = 2;

/** How often each of many keys met with something within the span. A key takes memory only while it has some. */
class RecentEvents {
  #span;
  #events = new Map();
  #sweepAt = 1024;

  constructor(span) {
    this.#span = span;
  }

  count(key, now = Date.now()) {
    const times = this.#events.get(key);
    if (!times) return 0;
    while (times.length && times[0] <= now - this.#span) times.shift();
    if (!times.length) this.#events.delete(key);
    return times.length;
  }

  add(key, now = Date.now()) {
    this.#events.set(key, [...(this.#events.get(key) ?? []), now]);
    if (this.#events.size < this.#sweepAt) return;
    for (const each of this.#events.keys()) this.count(each, now);
    this.#sweepAt = Math.max(1024, 2 * this.#events.size);
  }
}

/** Counts up and down, and forgets a key at zero. */
class Counter {
  #counts = new Map();
  of = key => this.#counts.get(key) ?? 0;
  add = (key, step) => (this.of(key) + step ? this.#counts.set(key, this.of(key) + step) : this.#counts.delete(key));
}

/**
 * Where a request came from, as the key of limits per address. A proxy on the same machine names the caller in
 * X-Forwarded-For; an IPv6 address counts by its first 64 bits, the least that one subscriber is given.
 */
export function senderOf(request) {
  const address = (request.ip ?? '').replace(/^::ffff:(?=\d+\.)/, '');
  if (!isIPv6(address)) return address;
  const [head, tail] = address.split('::').map(part => (part ? part.split(':') : []));
  const groups = [...head, ...Array(8 - head.length - (tail?.length ?? 0)).fill('0'), ...(tail ?? [])];
  return `${groups
    .slice(0, 4)
    .map(group => parseInt(group, 16).toString(16))
    .join(':')}::/64`;
}

function refuseTooMany(response, text) {
  response.status(429).json({ code: Parse.Error.CONNECTION_FAILED, error: text });
}

/** Calls `done` once, when the answer has gone or the caller has hung up. */
function whenEnded(response, done) {
  let ended = false;
  const end = () => ended || ((ended = true), done());
  response.on('finish', end);
  response.on('close', end);
}

const failuresPerSender = new RecentEvents(LOGIN_SPAN_MS);
const loginsPerSender = new Counter();
const loginsPerAccount = new Counter();

/** The account that a login names, with what Parse Server's lockout has counted of it. */
async function accountNamed(name) {
  const [account] = await sql`
    SELECT "objectId" AS id, (to_jsonb(u) ->> '_failed_login_count')::int AS failures,
           (to_jsonb(u) ->> '_account_lockout_expires_at')::timestamptz AS until
    FROM "_User" u WHERE username = ${name} OR email = ${name}
    ORDER BY username = ${name} DESC LIMIT 1`;
  return account;
}

/**
 * Refuses a login when its address has had 50 failed logins in the last quarter of an hour, or its account is
 * locked, or as many of its logins are under way as it has failures left; a login under way counts as failed
 * until it has not. Once an account is unlocked, it is tried once at a time, until a failure locks it again.
 */
export async function holdOffGuesses(request, response, next) {
  if (request.path !== '/login') return next();
  const sender = senderOf(request);
  if (failuresPerSender.count(sender) + loginsPerSender.of(sender) >= FAILED_LOGINS_PER_SENDER) {
    return refuseTooMany(response, 'Too many failed logins. Try again later.');
  }
  loginsPerSender.add(sender, 1);
  let account;
  whenEnded(response, () => {
    loginsPerSender.add(sender, -1);
    if (account) loginsPerAccount.add(account.id, -1);
    if (response.statusCode !== 200) failuresPerSender.add(sender);
  });

  const found = await accountNamed(textOf(request.body?.username));
  if (found) {
    const failures = found.failures ?? 0;
    const locked = failures >= FAILED_LOGINS_PER_ACCOUNT && found.until > new Date();
    const tries = Math.max(1, FAILED_LOGINS_PER_ACCOUNT - failures);
    if (locked || loginsPerAccount.of(found.id) >= tries) {
      return refuseTooMany(response, 'Too many failed logins. Try again later.');
    }
    account = found;
    loginsPerAccount.add(account.id, 1);
  }
  next();
}

const mailsPerMailbox = new RecentEvents(MAIL_SPAN_MS);

/** A mailbox gets three mails an hour; a request beyond that is answered as if its mail had been sent. */
export function boundResetMails(request, response, next) {
  if (request.path !== '/requestPasswordReset') return next();
  const mailbox = textOf(request.body?.email).toLowerCase();
  if (mailsPerMailbox.count(mailbox) >= MAILS_PER_MAILBOX) return response.json({});
  mailsPerMailbox.add(mailbox);
  next();
}

const waiting = new Map();
/** The senders with requests waiting, in the order of their next turn. */
let turns = [];
let waitingInAll = 0;
let hashing = 0;

function startNext() {
  while (hashing < HASHING_AT_ONCE && turns.length) {
    const sender = turns.shift();
    const queue = waiting.get(sender);
    const proceed = queue.shift();
    queue.length ? turns.push(sender) : waiting.delete(sender);
    --waitingInAll;
    ++hashing;
    proceed();
  }
}

/** Takes a request that has not had its turn out of the line. */
function leaveQueue(sender, proceed) {
  const queue = waiting.get(sender);
  queue.splice(queue.indexOf(proceed), 1);
  --waitingInAll;
  if (queue.length) return;
  waiting.delete(sender);
  turns = turns.filter(each => each !== sender);
}

/**
 * The requests that hash a password take turns by address, so that one address that sends hundreds of them
 * delays somebody else's by a hash or two; an address with too many waiting is refused.
 */
export function takeTurnsAtHashing(request, response, next) {
  const hashes = request.path === '/login' || (request.path === '/users' && request.body?.password);
  if (!hashes) return next();
  const sender = senderOf(request);
  const queue = waiting.get(sender) ?? [];
  if (queue.length >= WAITING_PER_SENDER || waitingInAll >= WAITING_IN_ALL) {
    return refuseTooMany(response, 'Too many requests.');
  }
  let started = false;
  const proceed = () => {
    started = true;
    next();
  };
  whenEnded(response, () => {
    if (!started) return leaveQueue(sender, proceed);
    --hashing;
    startNext();
  });
  if (!queue.length) {
    waiting.set(sender, queue);
    turns.push(sender);
  }
  queue.push(proceed);
  ++waitingInAll;
  startNext();
}

/** Refuses what would end in an internal error: a login of a kind that is not offered, or one added to a user. */
export function refuseWhatCannotBeStored({ method, path, body }, response, next) {
  if (method === 'PUT' && path.startsWith('/users/') && body?.authData !== undefined) {
    refuse('OPERATION_FORBIDDEN', 'authData cannot be set.');
  }
  if (method === 'POST' && path === '/users' && body?.authData !== undefined) {
    const { authData } = body;
    const providers = typeof authData === 'object' && authData !== null ? Object.keys(authData) : [];
    if (providers.length !== 1 || providers[0] !== 'facebook') {
      refuse('UNSUPPORTED_SERVICE', 'This authentication method is unsupported.');
    }
    if (typeof authData.facebook !== 'object' || authData.facebook === null) {
      refuse('OBJECT_NOT_FOUND', 'The social login is invalid for this user.');
    }
  }
  next();
}
