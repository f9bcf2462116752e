import { define, listOf, textOf, textsOf } from './api.js';
import { sql } from './database.js';

const MOST_HITS = 50;

const withoutNulls = row => Object.fromEntries(Object.entries(row).filter(([, value]) => value !== null));

define('getpersonsc', async (caller, { qStr }) => {
  const text = textOf(qStr).trim();
  // The empty text is part of every name, and would list the users.
  if (!text) return [];

  // A social user's user name is random letters, which would match by chance.
  const hits = await sql`
    SELECT "objectId", "uFbId", "uLType", "uPic", "uFullName", "uFirstName", "uLastName", username, "uST"
    FROM "_User", lower(${text}) AS wanted
    WHERE "objectId" <> ${caller.objectId}
      AND (strpos(lower("uFullName"), wanted) > 0 OR ("uFbId" IS NULL AND strpos(lower(username), wanted) > 0))
    ORDER BY lower(username) <> wanted, lower("uFullName") NULLS FIRST, lower(username)
    LIMIT ${MOST_HITS}`;
  return hits.map(withoutNulls);
});

define('getuserids', async (caller, { fblist }) => {
  const friends = listOf(fblist).map(person => ({
    fbid: textOf(person?.id),
    installed: person?.installed !== false,
    ...textsOf(person, ['name', 'first_name', 'last_name']),
  }));
  const users = await sql`
    SELECT "uFbId", "objectId" FROM "_User" WHERE "uFbId" = ANY(${friends.map(({ fbid }) => fbid)})`;
  const idOf = new Map(users.map(user => [user.uFbId, user.objectId]));
  return friends
    .filter(({ fbid }) => idOf.has(fbid))
    .map(friend => ({ objectId: idOf.get(friend.fbid), ...friend }));
});
