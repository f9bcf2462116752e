import { onCreate, refuse, textsOf } from './api.js';
import { runDefinitions, sql } from './database.js';
import { REPORT_TEXTS } from './schema.js';

/** A typed complaint is a few hundred bytes; the form takes 300 for the reason and 35 for each name. */
const LONGEST_TEXTS = 4 << 10;
/** Allows for what JSON makes of the texts: a character may take six bytes as `\u0001`. */
const LARGEST_BODY = 8 * LONGEST_TEXTS;
const REPORTS_PER_DAY = 10;

/** Refuses a report that is too long by its header alone, before it is read. */
export function refuseLongReports(request, response, next) {
  const length = Number(request.get('Content-Length') ?? 0);
  if (request.method === 'POST' && request.path === '/classes/UserReport' && length > LARGEST_BODY) {
    return response.status(413).json({ code: Parse.Error.OBJECT_TOO_LARGE, error: 'The report is too long.' });
  }
  next();
}

/** As a report is stored, the database counts the reporter's reports of the day, one at a time for each. */
export const boundReports = () =>
  runDefinitions(`
    CREATE OR REPLACE FUNCTION bound_reports() RETURNS trigger LANGUAGE plpgsql AS $$
    BEGIN
      PERFORM pg_advisory_xact_lock(hashtext('UserReport ' || NEW."fromUserId"));
      IF (SELECT count(*) >= ${REPORTS_PER_DAY} FROM "UserReport"
          WHERE "fromUserId" = NEW."fromUserId" AND "createdAt" > now() - interval '1 day') THEN
        RAISE EXCEPTION 'Too many reports today.';
      END IF;
      RETURN NEW;
    END $$;
    CREATE OR REPLACE TRIGGER bound_reports BEFORE INSERT ON "UserReport"
      FOR EACH ROW EXECUTE FUNCTION bound_reports();`);

onCreate('UserReport', async (caller, sent) => {
  const row = { ...textsOf(sent, REPORT_TEXTS), fromUserId: caller.objectId };
  const length = REPORT_TEXTS.filter(name => name !== 'fromUserId')
    .map(name => Buffer.byteLength(row[name]))
    .reduce((sum, each) => sum + each);
  if (length > LONGEST_TEXTS) refuse('OPERATION_FORBIDDEN', 'The report is too long.');
  const [filed] = await sql`
    SELECT count(*)::int AS reports FROM "UserReport"
    WHERE "fromUserId" = ${caller.objectId} AND "createdAt" > now() - interval '1 day'`;
  if (filed.reports >= REPORTS_PER_DAY) refuse('CONNECTION_FAILED', 'You have filed too many reports today.');
  return row;
});
