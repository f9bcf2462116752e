function required(name) {
  if (process.env[name]) return process.env[name];
  console.error(`quimbly-cloud: ${name} is not set.`);
  process.exit(2);
}

const withoutSlash = url => url.replace(/\/+$/, '');

export const settings = {
  databaseUrl: required('QUIMBLY_DATABASE_URL'),
  host: process.env.QUIMBLY_HOST || '127.0.0.1',
  port: Number(required('QUIMBLY_PORT')),
  publicUrl: withoutSlash(required('QUIMBLY_PUBLIC_URL')),
  appId: required('QUIMBLY_APP_ID'),
  apiKey: required('QUIMBLY_API_KEY'),
  fileKey: required('QUIMBLY_FILE_KEY'),
  masterKey: required('QUIMBLY_MASTER_KEY'),
  outbox: required('QUIMBLY_OUTBOX'),
  graphUrl: withoutSlash(process.env.QUIMBLY_GRAPH_URL ?? ''),
  /** Seconds that a photo in a vesk lasts when no waiting veskmail of its uploader names it. */
  photoLifetime: Number(process.env.QUIMBLY_PHOTO_LIFETIME || 3600),
};

// Else Parse Server leaves log files wherever it is started, even before it has seen its options.
process.env.PARSE_SERVER_LOGS_FOLDER ??= 'null';
