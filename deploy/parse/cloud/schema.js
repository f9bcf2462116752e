import { transaction } from './database.js';
import { HANDED_OUT_LIFETIME } from './vesk_photos.js';

const typed = (type, names) => Object.fromEntries(names.map(name => [name, { type }]));

/** What is not named is for the master key alone. */
const allow = (...operations) => ({
  ...Object.fromEntries(['find', 'count', 'get', 'create', 'update', 'delete'].map(name => [name, {}])),
  ...Object.fromEntries(operations.map(name => [name, { '*': true }])),
});

export const PROFILE_TEXTS = ['uFirstName', 'uLastName', 'uFullName', 'uSearchName', 'uPic', 'uGender', 'uST'];
export const PROFILE_NUMBERS = ['uAge', 'uTZ'];
export const VESK_TEXTS = [
  ...['userObjId', 'fbUser', 'toFirstName'],
  ...['fromObjId', 'fromFbUser', 'fromUsername', 'firstName', 'fullName'],
  ...['message', 'handled', 'tmhandled'],
];
export const REPORT_TEXTS = [
  ...['fromUserId', 'fromEmail', 'fromFirst', 'fromFull'],
  ...['aboutUsername', 'aboutFull', 'reasonShort', 'reasonLong'],
];

export const classes = [
  {
    className: '_User',
    fields: {
      ...typed('String', [...PROFILE_TEXTS, 'uLType', 'uFbId']),
      ...typed('Number', PROFILE_NUMBERS),
      ...typed('Array', ['uGroups']),
    },
    // Each row's own access list narrows these to its user.
    classLevelPermissions: allow('create', 'get', 'update'),
  },
  {
    className: 'RecentVesk',
    fields: {
      ...typed('String', [...VESK_TEXTS, 'receiver', 'sender']),
      ...typed('Number', ['time', 'bytes']),
      ...typed('Array', ['veskmail', 'photos']),
      ...typed('Boolean', ['anonymous', 'liveRequest']),
    },
    classLevelPermissions: allow('create'),
  },
  {
    className: 'Zezavezod',
    fields: {
      ...typed('String', ['gName', 'gLType', 'oObjId', 'oFbId', 'oFirstName', 'oLastName', 'oLType']),
      ...typed('Array', ['gUsers', 'gReqUsers']),
    },
    classLevelPermissions: allow('create'),
  },
  {
    className: 'UserReport',
    fields: typed('String', REPORT_TEXTS),
    classLevelPermissions: allow('create'),
  },
];

/** What Parse Server does not make by itself. Photos are kept here so that processes need share no disk. */
export const createTables = () =>
  transaction(async sql => {
    await sql`CREATE TABLE IF NOT EXISTS vesk_photos (name text PRIMARY KEY, bytes bytea)`;
    // A photo goes at `expires`, unless the row at `waiting_row` still names it. Those from before belong to
    // nobody, and may still be needed by a veskmail, so they get the time of a handed-out one.
    await sql`ALTER TABLE vesk_photos ADD COLUMN IF NOT EXISTS owner text NOT NULL DEFAULT ''`;
    await sql`ALTER TABLE vesk_photos ADD COLUMN IF NOT EXISTS size integer`;
    await sql`ALTER TABLE vesk_photos ADD COLUMN IF NOT EXISTS expires timestamptz`;
    await sql`ALTER TABLE vesk_photos ADD COLUMN IF NOT EXISTS waiting_row text`;
    await sql`
      UPDATE vesk_photos SET size = octet_length(bytes), expires = now() + ${HANDED_OUT_LIFETIME}::interval
      WHERE expires IS NULL`;
    await sql`CREATE INDEX IF NOT EXISTS vesk_photos_by_owner ON vesk_photos (owner)`;
    await sql`CREATE INDEX IF NOT EXISTS vesk_photos_by_expiry ON vesk_photos (expires) WHERE waiting_row IS NULL`;
    await sql`CREATE INDEX IF NOT EXISTS vesk_photos_by_row ON vesk_photos (waiting_row) WHERE waiting_row IS NOT NULL`;
    await sql`CREATE TABLE IF NOT EXISTS profile_photos (name text PRIMARY KEY, owner text, bytes bytea)`;
    // An upload that has not been given its owner's name yet goes at `expires`; those from before are due.
    await sql`ALTER TABLE profile_photos ADD COLUMN IF NOT EXISTS expires timestamptz`;
    await sql`UPDATE profile_photos SET expires = now() WHERE expires IS NULL AND name <> owner || '.jpg'`;
    await sql`CREATE INDEX IF NOT EXISTS profile_photos_by_expiry ON profile_photos (expires)`;
    await sql`CREATE INDEX IF NOT EXISTS sessions_by_token ON "_Session" ("sessionToken")`;
    await sql`CREATE INDEX IF NOT EXISTS users_by_social_id ON "_User" ("uFbId")`;
    // The people search: trigrams for a text inside a name or a user name, and the names in order for a short one.
    await sql`CREATE EXTENSION IF NOT EXISTS pg_trgm`;
    await sql`CREATE INDEX IF NOT EXISTS users_by_name_trigrams ON "_User" USING gin (lower("uFullName") gin_trgm_ops)`;
    await sql`
      CREATE INDEX IF NOT EXISTS users_by_own_username_trigrams ON "_User" USING gin (lower(username) gin_trgm_ops)
      WHERE "uFbId" IS NULL`;
    await sql`CREATE INDEX IF NOT EXISTS users_by_name ON "_User" ((lower("uFullName") COLLATE "C"))`;
    await sql`
      CREATE INDEX IF NOT EXISTS users_by_own_username ON "_User" ((lower(username) COLLATE "C")) WHERE "uFbId" IS NULL`;
    // Parse Server looks for a taken name or address without regard to case, but two sign-ups at the same
    // moment both find none. These names tell it which was taken.
    await sql`CREATE UNIQUE INDEX IF NOT EXISTS folded_unique_username ON "_User" (lower(username))`;
    await sql`CREATE UNIQUE INDEX IF NOT EXISTS folded_unique_email ON "_User" (lower(email))`;
    await sql`CREATE INDEX IF NOT EXISTS vesks_by_receiver ON "RecentVesk" (receiver)`;
    await keepGroupPeople(sql);
    await sql`CREATE INDEX IF NOT EXISTS reports_by_reporter ON "UserReport" ("fromUserId", "createdAt")`;
  });

/**
 * The members and invitees of each group, as its lists name them, so that who may read a group is known without
 * reading it. The database keeps the table in step with the lists, whatever writes them.
 */
async function keepGroupPeople(sql) {
  const [{ exists }] = await sql`SELECT to_regclass('group_people') IS NOT NULL AS exists`;
  await sql`
    CREATE TABLE IF NOT EXISTS group_people (
      group_id text, uid text, member boolean NOT NULL, PRIMARY KEY (group_id, uid))`;
  await sql`
    CREATE OR REPLACE FUNCTION list_group_people() RETURNS trigger LANGUAGE plpgsql AS $$
    BEGIN
      IF TG_OP <> 'INSERT' THEN
        DELETE FROM group_people WHERE group_id = OLD."objectId";
      END IF;
      IF TG_OP <> 'DELETE' THEN
        INSERT INTO group_people
          SELECT NEW."objectId", person ->> 'uid', listed.member
          FROM (VALUES (NEW."gUsers", true), (NEW."gReqUsers", false)) AS listed (people, member),
            jsonb_array_elements(CASE jsonb_typeof(listed.people) WHEN 'array' THEN listed.people END) AS person
          WHERE person ->> 'uid' IS NOT NULL
          ORDER BY listed.member DESC
          ON CONFLICT DO NOTHING;
      END IF;
      RETURN NULL;
    END $$`;
  await sql`
    CREATE OR REPLACE TRIGGER group_people AFTER INSERT OR UPDATE OR DELETE ON "Zezavezod"
    FOR EACH ROW EXECUTE FUNCTION list_group_people()`;
  if (exists) return;
  // Groups from before: invitees who do not exist only made them longer to read. The update fills the table.
  await sql`
    UPDATE "Zezavezod" SET "gReqUsers" = (
      SELECT coalesce(jsonb_agg(person ORDER BY place), '[]')
      FROM jsonb_array_elements(CASE jsonb_typeof("gReqUsers") WHEN 'array' THEN "gReqUsers" END)
        WITH ORDINALITY AS listed (person, place)
      WHERE EXISTS (SELECT 1 FROM "_User" WHERE "objectId" = person ->> 'uid'))`;
}
