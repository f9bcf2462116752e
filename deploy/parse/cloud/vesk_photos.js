import { callerOf, define, refuse, textOf } from './api.js';
import { runDefinitions, sql, transaction } from './database.js';
import { settings } from '../settings.js';

/** Phones send photos of a few kilobytes. */
export const LARGEST_PHOTO = 4 << 20;
/**
 * What one user's photos take at once. A veskmail to ten people with ten photos in it takes a hundred, of a few
 * dozen kilobytes each.
 */
const PHOTOS_PER_USER = 1000;
const PHOTO_BYTES_PER_USER = 32 << 20;
/** Long enough for the photo of a live vesk to be fetched, and for a veskmail to be recorded and sent. */
const UNNAMED_LIFETIME = `${settings.photoLifetime} seconds`;
/** How long a photo waits for its veskmail to be played once the veskmail has been handed out. */
export const HANDED_OUT_LIFETIME = '7 days';

/** The stored names of the photos in a recorded veskmail, each once: no more than a user can have stored. */
export const photoNamesIn = veskmail => [
  ...new Set(
    veskmail
      .filter(event => event?.maction === 'F' && typeof event.mlastmove === 'string')
      .map(event => event.mlastmove),
  ),
].slice(0, PHOTOS_PER_USER);

/** Photos that no waiting row needs any longer go, whoever's they are. */
const dropExpired = run => run`DELETE FROM vesk_photos WHERE expires <= now() AND waiting_row IS NULL`;

/** Parse Server's file store. Only the uploader's own veskmails keep a photo, which counts against them. */
export const photoStore = {
  createFile: (name, bytes, type, options) =>
    transaction(async run => {
      const owner = textOf(options?.tags?.owner);
      await run`SELECT pg_advisory_xact_lock(hashtext(${`vesk_photos ${owner}`}))`;
      await dropExpired(run);
      const [stored] = await run`
        SELECT count(*)::int AS photos, coalesce(sum(size), 0)::float AS bytes FROM vesk_photos
        WHERE owner = ${owner}`;
      if (stored.photos >= PHOTOS_PER_USER || stored.bytes + bytes.length > PHOTO_BYTES_PER_USER) {
        refuse('FILE_SAVE_ERROR', 'You have stored too many photos.');
      }
      await run`
        INSERT INTO vesk_photos (name, bytes, owner, size, expires)
        VALUES (${name}, ${bytes}, ${owner}, ${bytes.length}, now() + ${UNNAMED_LIFETIME}::interval)`;
    }),
  deleteFile: name => sql`DELETE FROM vesk_photos WHERE name = ${name}`,
  async getFileData(name) {
    const [photo] = await sql`
      SELECT bytes FROM vesk_photos WHERE name = ${name} AND (expires > now() OR waiting_row IS NOT NULL)`;
    if (!photo) throw new Error('There is no such photo.');
    return photo.bytes;
  },
  getFileLocation: (config, name) =>
    `${config.publicServerURL}/files/${config.applicationId}/${encodeURIComponent(name)}`,
};

/**
 * A row keeps the photos of its sender that its veskmail names for as long as it waits, in the statement that
 * stores it or takes it out, whichever process runs that.
 */
export const keepPhotosWhileWaiting = () =>
  runDefinitions(`
    CREATE OR REPLACE FUNCTION keep_photos_of_recent_vesk() RETURNS trigger LANGUAGE plpgsql AS $$
    BEGIN
      UPDATE vesk_photos SET waiting_row = NEW."objectId"
      WHERE owner = NEW.sender AND name IN (SELECT jsonb_array_elements_text(coalesce(NEW.photos, '[]')));
      RETURN NEW;
    END $$;
    CREATE OR REPLACE TRIGGER keep_photos_of_recent_vesk AFTER INSERT ON "RecentVesk"
      FOR EACH ROW EXECUTE FUNCTION keep_photos_of_recent_vesk();
    CREATE OR REPLACE FUNCTION release_photos_of_recent_vesk() RETURNS trigger LANGUAGE plpgsql AS $$
    BEGIN
      UPDATE vesk_photos SET waiting_row = NULL WHERE waiting_row = OLD."objectId";
      RETURN OLD;
    END $$;
    CREATE OR REPLACE TRIGGER release_photos_of_recent_vesk AFTER DELETE ON "RecentVesk"
      FOR EACH ROW EXECUTE FUNCTION release_photos_of_recent_vesk();`);

Parse.Cloud.beforeSave(Parse.File, request => {
  const caller = callerOf(request);
  // A streamed upload has no size yet.
  if (!(request.fileSize > 0 && request.fileSize <= LARGEST_PHOTO)) {
    refuse('FILE_SAVE_ERROR', 'Invalid file upload.');
  }
  // What the phone sent as tags is replaced, so that the store learns whose photo it is from the token alone.
  request.file.setTags({ owner: caller.objectId });
});

// Called by the photo's receiver, whose right to it is knowing its name.
define('deletepic', async (caller, { filename }) => {
  await photoStore.deleteFile(textOf(filename));
  return 'OK';
});
