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
/** Well within the half minute after which a phone gives up. */
const LONGEST_WAIT_MS = 3_000;
const SIGN_UP_SPAN_MS = 60 * MINUTE_MS;
/** Enough for a family or an office behind one address; a crowd needs many addresses for many accounts. */
const SIGN_UPS_PER_SENDER = 20;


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

  forget(key) {
    this.#events.delete(key);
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
 * X-Forwarded-For; an IPv6 address counts by its first 56 bits, what a provider commonly gives one subscriber.
 */
export function senderOf(request) {
  const address = (request.ip ?? '').replace(/^::ffff:(?=\d+\.)/, '');
  if (!isIPv6(address)) return address;
  const [head, tail] = address.split('::').map(part => (part ? part.split(':') : []));
  const groups = [...head, ...Array(8 - head.length - (tail?.length ?? 0)).fill('0'), ...(tail ?? [])];
  const network = groups.slice(0, 4).map(group => parseInt(group, 16));
  network[3] &= 0xff00;
  return `${network.map(group => group.toString(16)).join(':')}::/56`;
}

function refuseTooMany(response, text) {
  response.status(429).json({ code: Parse.Error.CONNECTION_FAILED, error: text });
}

/** A phone shows its general error, keeps its saved login and tries later. */
function refuseAsBusy(response) {
  response.status(503).json({ code: Parse.Error.CONNECTION_FAILED, error: 'The server is busy. Try again later.' });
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
/** As the lockout counts them, but at once: a login that ends while another reads that count is missing from it. */
const failuresPerAccount = new RecentEvents(LOGIN_SPAN_MS);

/** Only a wrong password, or a name that nobody has, says anything of the one who tries. */
const isWrongLogin = response => response.statusCode === 404;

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
 * until it has not, and only a wrong password counts once it has ended. Once an account is unlocked, it is tried
 * once at a time, until a failure locks it again. A login names its account by `username` alone, as the one
 * that is held off must be the one that is tried.
 */
export async function holdOffGuesses(request, response, next) {
  if (request.path !== '/login') return next();
  if (Object.keys(request.query ?? {}).length || !textOf(request.body?.username)) {
    refuse('OBJECT_NOT_FOUND', 'Invalid username/password.');
  }
  delete request.body.email;
  const sender = senderOf(request);
  if (failuresPerSender.count(sender) + loginsPerSender.of(sender) >= FAILED_LOGINS_PER_SENDER) {
    return refuseTooMany(response, 'Too many failed logins. Try again later.');
  }
  loginsPerSender.add(sender, 1);
  let account;
  whenEnded(response, () => {
    loginsPerSender.add(sender, -1);
    if (account) loginsPerAccount.add(account.id, -1);
    if (account && response.statusCode === 200) failuresPerAccount.forget(account.id);
    if (!isWrongLogin(response)) return;
    failuresPerSender.add(sender);
    if (account) failuresPerAccount.add(account.id);
  });

  const found = await accountNamed(textOf(request.body?.username));
  if (found) {
    // The lockout's count may be another process's too, and it forgets its failures once a new password is set.
    const failures = Math.max(found.failures ?? 0, failuresPerAccount.count(found.id));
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

const signUpsPerSender = new RecentEvents(SIGN_UP_SPAN_MS);
const isSignUp = request => request.method === 'POST' && request.path === '/users' && request.body?.authData === undefined;
const refuseSignUps = response => refuseTooMany(response, 'Too many sign-ups. Try again later.');

/** Sign-ups are bounded per address, counted once their password waits for the hasher. */
export function boundSignUps(request, response, next) {
  if (isSignUp(request) && signUpsPerSender.count(senderOf(request)) >= SIGN_UPS_PER_SENDER) {
    return refuseSignUps(response);
  }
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
 * delays somebody else's by a hash or two; an address with too many waiting is refused, and so is a request that
 * could not start within a few seconds, as the server is then too busy.
 */
export function takeTurnsAtHashing(request, response, next) {
  const signUp = isSignUp(request) && request.body?.password;
  if (request.path !== '/login' && !signUp) return next();
  const sender = senderOf(request);
  const queue = waiting.get(sender) ?? [];
  if (queue.length >= WAITING_PER_SENDER || waitingInAll >= WAITING_IN_ALL) {
    return refuseTooMany(response, 'Too many requests.');
  }
  if (signUp) {
    // Looked at again, as others from the address may have come this far meanwhile.
    if (signUpsPerSender.count(sender) >= SIGN_UPS_PER_SENDER) return refuseSignUps(response);
    signUpsPerSender.add(sender);
  }
  let stage = 'waiting';
  const late = setTimeout(() => {
    stage = 'given up';
    leaveQueue(sender, proceed);
    refuseAsBusy(response);
  }, LONGEST_WAIT_MS);
  function proceed() {
    clearTimeout(late);
    stage = 'started';
    next();
  }
  whenEnded(response, () => {
    if (stage === 'waiting') {
      clearTimeout(late);
      leaveQueue(sender, proceed);
    } else if (stage === 'started') {
      --hashing;
      startNext();
    }
    stage = 'ended';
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
