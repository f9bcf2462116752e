import { settings } from '../settings.js';
import { refuse, textOf } from './api.js';
import { sql } from './database.js';
import { PROFILE_NUMBERS, PROFILE_TEXTS } from './schema.js';

const LONGEST_USERNAME = 128;
/** The longest text of a profile or a group: far more than any name or picture path takes. */
export const LONGEST_TEXT = 254;
const GRAPH_TIMEOUT_MS = 10_000;

const isText = (value, longest = LONGEST_TEXT) =>
  typeof value === 'string' && Buffer.byteLength(value) <= longest;
const isOneLine = text => !/[\x00-\x1f\x7f]/.test(text);
/** As lenient as the phone's own check, but a line break would add headers to a mail. */
const isEmailAddress = value => isText(value) && isOneLine(value) && /^[^@]*@[^@]*\.[^@]*$/.test(value);

const PROFILE_FIELDS = new Map([
  ...PROFILE_TEXTS.map(name => [name, isText]),
  ...PROFILE_NUMBERS.map(name => [name, Number.isFinite]),
  ['uGroups', value => Array.isArray(value) && value.every(id => isText(id))],
]);

function checkChange(name, value, loginType) {
  if (PROFILE_FIELDS.has(name)) {
    if (!PROFILE_FIELDS.get(name)(value)) refuse('INCORRECT_TYPE', `Invalid value for ${name}.`);
  } else if (name === 'email') {
    if (!isEmailAddress(value)) refuse('INVALID_EMAIL_ADDRESS', 'Email address format is invalid.');
  } else if (name !== 'uLType' || value !== loginType) {
    refuse('OPERATION_FORBIDDEN', `${name} cannot be set.`);
  }
}

/** The fields that a new user signs in with, and those that follow from them. */
function identityOf(user) {
  const socialId = user.get('authData')?.facebook?.id;
  if (socialId) {
    if (Object.keys(user.get('authData')).length > 1) refuse('OPERATION_FORBIDDEN', 'One login at a time.');
    return { credentials: ['authData'], derived: { uLType: 'F', uFbId: socialId } };
  }
  const username = user.get('username');
  if (!isText(username, LONGEST_USERNAME) || !isOneLine(username)) {
    refuse('USERNAME_MISSING', 'Bad or missing username.');
  }
  return { credentials: ['username', 'password'], derived: { uLType: 'E' } };
}

Parse.Cloud.beforeSave(Parse.User, ({ object: user, original, master }) => {
  if (master) return;
  const { credentials, derived } = original ? { credentials: [], derived: {} } : identityOf(user);
  const loginType = original?.get('uLType') ?? derived.uLType;
  for (const name of user.dirtyKeys()) {
    if (!credentials.includes(name)) checkChange(name, user.get(name), loginType);
  }
  user.set(derived);
});

/** Parse Server ignores case when a name or an address is taken, but not when one is looked up. */
export async function findStoredSpelling({ path, body }, response, next) {
  if (path === '/login' && body?.username) {
    const [user] = await sql`
      SELECT username FROM "_User" WHERE lower(username) = lower(${textOf(body.username)})`;
    Object.assign(body, user);
  } else if (path === '/requestPasswordReset' && body?.email) {
    const [user] = await sql`SELECT email FROM "_User" WHERE lower(email) = lower(${textOf(body.email)})`;
    Object.assign(body, user);
  }
  next();
}

/** A name or an address that is taken costs no hash. Parse Server would hash the password before it looks. */
export async function refuseTakenNames(request, response, next) {
  const { method, path, body } = request;
  if (method === 'POST' && path === '/users' && body?.authData === undefined) {
    const [taken] = await sql`
      SELECT coalesce(lower(username) = lower(${textOf(body?.username)}), false) AS name FROM "_User"
      WHERE lower(username) = lower(${textOf(body?.username)}) OR lower(email) = lower(${textOf(body?.email)})
      ORDER BY 1 DESC LIMIT 1`;
    if (taken?.name) refuse('USERNAME_TAKEN', 'Account already exists for this username.');
    if (taken) refuse('EMAIL_TAKEN', 'Account already exists for this email address.');
  }
  next();
}

async function holderOf(accessToken) {
  if (!settings.graphUrl) return undefined;
  const query = new URLSearchParams({ fields: 'id', access_token: accessToken });
  const signal = AbortSignal.timeout(GRAPH_TIMEOUT_MS);
  const reply = await fetch(`${settings.graphUrl}/me?${query}`, { signal });
  // A phone forgets a login that is refused, which it must not do because the network is down.
  if (reply.status >= 500) throw new Error('The social network is not available.');
  return reply.ok ? (await reply.json()).id : undefined;
}

/** Asks the social network whose token it is. The token itself is not kept. */
export const socialLogin = {
  async validateAuthData({ id, access_token }) {
    const holder = await holderOf(textOf(access_token));
    if (!holder || holder !== id) refuse('OBJECT_NOT_FOUND', 'The social login is invalid for this user.');
    return { save: { id } };
  },
  validateAppId() {},
  validateOptions() {},
};

export async function userWithId(id, run = sql) {
  const [user] = await run`
    SELECT "objectId", "uFbId", "uFullName", "uLType" FROM "_User" WHERE "objectId" = ${id}`;
  return user;
}

/** The object id of the user with this object id or social id. */
export async function idForTag(tag) {
  const [user] = await sql`SELECT "objectId" FROM "_User" WHERE ${tag} IN ("objectId", "uFbId")`;
  return user?.objectId;
}
