// What every feature shares: who is calling, how to refuse, and how to read what a stranger sent.

// Loading it defines the global `Parse`, with the cloud code's half of the interface.
import 'parse-server';

import { settings } from '../settings.js';

// Functions and triggers are filed under the app's id, and are defined before the server is made.
Parse.initialize(settings.appId);

/** What a phone takes in one reply (its `maxReplyBytes`). */
export const LARGEST_REPLY = 64 << 20;

export function refuse(code, text) {
  throw new Parse.Error(Parse.Error[code], text);
}

/** A text, or a whole number written as one; else empty. */
export const textOf = value => (typeof value === 'string' || Number.isInteger(value) ? String(value) : '');
export const listOf = value => (Array.isArray(value) ? value : []);
export const textsOf = (sent, names) => Object.fromEntries(names.map(name => [name, textOf(sent?.[name])]));

/** The id by which other phones address a user. */
export const tagOf = user => user.uFbId ?? user.objectId;

/** The row of the user whose token came with the request. */
export function callerOf(request) {
  if (!request.user) refuse('INVALID_SESSION_TOKEN', 'Invalid session token');
  return request.user.toJSON();
}

/** A cloud function, for signed-in users only: `run(caller, parameters)` gives its result. */
export function define(name, run) {
  Parse.Cloud.define(name, request => run(callerOf(request), request.params));
}

/** Stores the row that `make(caller, sent)` gives, and nothing else of what the phone sent. */
export function onCreate(className, make) {
  Parse.Cloud.beforeSave(className, async request => {
    if (request.master) return;
    const row = await make(callerOf(request), request.object.toJSON());
    request.object.revert();
    request.object.set(row);
  });
}

const ROUTES = [
  /^POST \/(users|login|logout|requestPasswordReset)$/,
  /^GET \/users\/me$/,
  /^PUT \/users\/\w+$/,
  /^POST \/classes\/(RecentVesk|Zezavezod|UserReport)$/,
  /^POST \/functions\/\w+$/,
];

/** Parse Server offers far more than phones use: batches, roles, installations, and lists of tokens. */
export function refuseTheRest(request, response, next) {
  const asked = `${request.method} ${request.path}`;
  if (!request.auth?.isMaster && !ROUTES.some(route => route.test(asked))) {
    refuse('OPERATION_FORBIDDEN', 'Permission denied.');
  }
  next();
}
